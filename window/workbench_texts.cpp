#include "window/workbench_texts.h"

#include "window/workbench_format.h"

namespace zembrit::window::workbench {

std::u16string ShortcutText(Shortcut key) {
    if (key.ctrl) {
        return u"Ctrl+" + std::u16string(1, static_cast<char16_t>(key.letter));
    }
    return u"F" + Utf16Decimal(static_cast<std::uint32_t>(key.function));
}

std::u16string AddressOutsideBlock(std::uint16_t address) {
    return u"Address " + Utf16Address(address) + u" is outside the block.";
}

std::u16string NoCellShowsAddress(std::uint16_t address) {
    return u"No cell shows address " + Utf16Address(address) + u".";
}

std::u16string CharacterHasNoByte(char16_t ch) {
    return u"The character " + std::u16string(1, ch) + u" has no byte.";
}

std::u16string NotHexBytes(std::u16string_view pattern) {
    return u"\"" + std::u16string(pattern) + u"\" is no row of hex bytes such as 4A 4B.";
}

std::u16string NotInBlock(bool text, std::u16string_view pattern) {
    return std::u16string(u"The block does not hold ") + (text ? u"the text" : u"the bytes") +
           u" \"" + std::u16string(pattern) + u"\".";
}

} // namespace zembrit::window::workbench
