// A dialog laid out in code: an in-memory dialog template (DLGTEMPLATE and
// its items, in dialog units, with the dialog font) for DialogBoxIndirectParam.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zembrit::win32::workbench {

class TDialogTemplate {
public:
    // The predefined classes of the items, as template atoms.
    static constexpr WORD kButton = 0x0080;
    static constexpr WORD kEdit = 0x0081;
    static constexpr WORD kStatic = 0x0082;

    // A modal dialog with a caption and a system menu, its client area
    // `width` × `height` dialog units.
    TDialogTemplate(const std::wstring& title, short width, short height);

    // Adds a visible child item; WS_CHILD and WS_VISIBLE are added to `style`.
    void Add(WORD itemClass, DWORD style, int id, const std::wstring& text, short x, short y,
             short width, short height);

    const DLGTEMPLATE* Template() const {
        return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
    }

private:
    void Word(WORD value) { words_.push_back(value); }
    void DoubleWord(DWORD value);
    void Text(const std::wstring& text);
    void AlignToDoubleWord();

    // WORDs in a vector of WORDs: the template's start is aligned by the
    // allocator, its items by AlignToDoubleWord.
    std::vector<WORD> words_;
};

} // namespace zembrit::win32::workbench
