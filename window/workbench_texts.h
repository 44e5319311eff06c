// The memory workbench's words and keys, as both windows show them: the
// entries of the grids' context menu with their shortcuts, the titles and
// prompts of its dialogs, the file types of Save, and the notices that tell
// the user why nothing moved.
//
// Texts are UTF-16, which both windows take as they are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrit::window::workbench {

// What an entry of the workbench does.
enum class Action { Copy, CopyHexDump, SaveBlockAs, GoToAddress, Find, FindNext };

// A shortcut: Ctrl with a letter, or a function key alone.
struct Shortcut {
    bool ctrl = false;
    char letter = 0;  // 'A' to 'Z', with ctrl
    int function = 0; // 1 to 12 for F1 to F12, without ctrl
    bool operator==(const Shortcut&) const = default;
};

// How a menu writes a shortcut: "Ctrl+S", "F3".
std::u16string ShortcutText(Shortcut key);

struct Entry {
    Action action;
    std::u16string_view text;
    std::optional<Shortcut> key;
};

inline constexpr Entry kCopy{Action::Copy, u"Copy", Shortcut{true, 'C', 0}};
inline constexpr Entry kCopyHexDump{Action::CopyHexDump, u"Copy block as hex dump", std::nullopt};
inline constexpr Entry kSaveBlockAs{Action::SaveBlockAs, u"Save block as\u2026",
                                    Shortcut{true, 'S', 0}};
inline constexpr Entry kGoToAddress{Action::GoToAddress, u"Go to address\u2026",
                                    Shortcut{true, 'G', 0}};
inline constexpr Entry kFind{Action::Find, u"Find\u2026", Shortcut{true, 'F', 0}};
inline constexpr Entry kFindNext{Action::FindNext, u"Find next", Shortcut{false, 0, 3}};

// The grids' context menu from top to bottom; an empty place is a separator.
inline constexpr std::array<std::optional<Entry>, 8> kGridMenu{
    kCopy, kCopyHexDump, std::nullopt, kSaveBlockAs, std::nullopt, kGoToAddress, kFind, kFindNext};

// The entries that work on the whole block: disabled before the first
// successful Read. Copy (a cell's text) works always.
constexpr bool NeedsARead(Action action) {
    return action != Action::Copy;
}

// --- dialogs ---

inline constexpr std::u16string_view kSaveTitle = u"Save block as";

// A file type of the Save dialog: its name and its patterns. The first one is
// offered; the extension of the chosen name picks the format.
struct FileType {
    std::u16string_view name;
    std::array<std::u16string_view, 2> patterns; // an empty second: one pattern
};
inline constexpr std::array<FileType, 5> kSaveFileTypes{{
    {u"Raw bytes", {u"*.bin", u""}},
    {u"Intel HEX", {u"*.hex", u""}},
    {u"Motorola S-records", {u"*.srec", u"*.s19"}},
    {u"Hex dump", {u"*.txt", u""}},
    {u"All files", {u"*", u""}},
}};

inline constexpr std::u16string_view kGoToTitle = u"Go to address";
inline constexpr std::u16string_view kGoToPrompt = u"Address (decimal, or $ and hex digits):";

inline constexpr std::u16string_view kFindTitle = u"Find";
inline constexpr std::u16string_view kFindLabel = u"Find:";
inline constexpr std::u16string_view kFindHexBytes = u"Hex bytes";
inline constexpr std::u16string_view kFindText = u"Text";

// --- notices ---

// "Address $0100 is outside the block."
std::u16string AddressOutsideBlock(std::uint16_t address);
// "No cell shows address $0101."
std::u16string NoCellShowsAddress(std::uint16_t address);
// "The character é has no byte."
std::u16string CharacterHasNoByte(char16_t ch);
// "\"4G\" is no row of hex bytes such as 4A 4B."
std::u16string NotHexBytes(std::u16string_view pattern);
// "The block does not hold the text \"AB\"." (or "the bytes")
std::u16string NotInBlock(bool text, std::u16string_view pattern);

// The tooltip over a cell that shows no byte.
inline constexpr std::u16string_view kNoByteToolTip = u"no byte of the block here";

} // namespace zembrit::window::workbench
