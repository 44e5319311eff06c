/*
 * Turns a mask string into a list of positions and checks text against it one character at a time.
 * Parse builds the list once, giving each position its kind and the case rule in force at that
 * point. Accept judges a single character by that position alone, BlankText renders the unfilled
 * state, and Fit lays a text over it by way of Accept. The letter and case functions work on byte
 * codes, so the result doesn't depend on the C locale.
 */
#include "win32/grid/edit_mask.h"

namespace zembrit::win32 {
namespace {

unsigned char Code(char ch) {
    return static_cast<unsigned char>(ch);
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

bool IsAnsiLetter(char ch) {
    const unsigned char c = Code(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return true;
    }
    switch (c) {
    case 0x83: // f with hook
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F: // Y diaeresis
    case 0xAA: // feminine ordinal
    case 0xB5: // micro
    case 0xBA: // masculine ordinal
        return true;
    default:
        // From 0xC0 up, only the multiplication sign 0xD7 and the division sign 0xF7 are not
        // letters.
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

char AnsiUpper(char ch) {
    const unsigned char c = Code(ch);
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 0x20);
    }
    // These pairs lie 0x10 apart, not 0x20: 0x9A becomes 0x8A. Letters without a capital in the
    // code page, such as 0x83 or 0xB5, come back unchanged.
    switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return static_cast<char>(c - 0x10);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        break;
    }
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF) {
        return static_cast<char>(c - 0x20);
    }
    return ch;
}

char AnsiLower(char ch) {
    const unsigned char c = Code(ch);
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c + 0x20);
    }
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<char>(c + 0x10);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        break;
    }
    // The range stops at 0xDE because 0xDF, the sharp s, has no capital here: 0xC9 becomes 0xE9,
    // but 0xDF maps to itself in both directions.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<char>(c + 0x20);
    }
    return ch;
}

TEditMask TEditMask::Parse(std::string_view classicMask) {
    TEditMask mask;
    Case letterCase = Case::Keep;
    std::size_t i = 0;
    const auto add = [&](Kind kind, char literal = ' ') {
        mask.positions_.push_back(Position{kind, letterCase, literal});
    };
    for (; i < classicMask.size(); ++i) {
        const char ch = classicMask[i];
        if (ch == ';') {
            break;
        }
        switch (ch) {
        case '\\':
            // Taking the next character here keeps it from being read as a mask letter or as the
            // field separator, so "\;" gives a literal semicolon. A backslash at the very end adds
            // nothing.
            if (i + 1 < classicMask.size()) {
                add(Kind::Literal, classicMask[++i]);
            }
            break;
        case 'L':
        case 'l':
            add(Kind::Letter);
            break;
        case 'A':
        case 'a':
            add(Kind::LetterOrDigit);
            break;
        case 'C':
        case 'c':
            add(Kind::Any);
            break;
        case '0':
        case '9':
            add(Kind::Digit);
            break;
        case '#':
            add(Kind::DigitOrSign);
            break;
        case '>':
            letterCase = Case::Upper;
            break;
        case '<':
            // "<>" must be recognised as a pair; read singly, the '>' would switch to upper case
            // instead of ending the case change.
            if (i + 1 < classicMask.size() && classicMask[i + 1] == '>') {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = Case::Lower;
            }
            break;
        case '_':
            add(Kind::Literal, ' ');
            break;
        case '!':
            break;
        default:
            add(Kind::Literal, ch);
            break;
        }
    }
    // The fields after the mask: save-literals (no meaning here), then the blank.
    if (i < classicMask.size()) {
        const std::string_view rest = classicMask.substr(i + 1);
        const std::size_t second = rest.find(';');
        // For ">LL;1;*" the rest is "1;*", the second separator is at 1 and the blank becomes '*'.
        // With a missing or empty third field the blank stays a space.
        if (second != std::string_view::npos && second + 1 < rest.size()) {
            mask.blank_ = rest[second + 1];
        }
    }
    return mask;
}

std::optional<char> TEditMask::Accept(std::size_t at, char ch) const {
    // An empty mask has no positions, so every character is refused here; free text has to be
    // recognised with Empty() first.
    if (at >= positions_.size()) {
        return std::nullopt;
    }
    const Position& position = positions_[at];
    bool fits = false;
    switch (position.kind) {
    case Kind::Letter:
        fits = IsAnsiLetter(ch);
        break;
    case Kind::LetterOrDigit:
        fits = IsAnsiLetter(ch) || IsDigit(ch);
        break;
    case Kind::Any:
        // Control characters are refused. The unsigned code matters: as a signed char, 0xE9 would
        // be negative and fail the test.
        fits = Code(ch) >= 0x20;
        break;
    case Kind::Digit:
        fits = IsDigit(ch);
        break;
    case Kind::DigitOrSign:
        fits = IsDigit(ch) || ch == '+' || ch == '-';
        break;
    case Kind::Literal:
        fits = false;
        break;
    }
    if (!fits) {
        return std::nullopt;
    }
    switch (position.letterCase) {
    case Case::Upper:
        return AnsiUpper(ch);
    case Case::Lower:
        return AnsiLower(ch);
    case Case::Keep:
        break;
    }
    return ch;
}

std::string TEditMask::BlankText() const {
    std::string text;
    text.reserve(positions_.size());
    for (const Position& position : positions_) {
        text += position.kind == Kind::Literal ? position.literal : blank_;
    }
    return text;
}

std::string TEditMask::Fit(std::string_view text) const {
    std::string fitted = BlankText();
    // Characters are matched by place and never shifted: "71" in the mask ">L0" gives " 1", as '7'
    // is no letter and '1' fits the second position. Text beyond the mask is dropped, and a short
    // text leaves the rest blank.
    for (std::size_t at = 0; at < positions_.size() && at < text.size(); ++at) {
        if (const std::optional<char> ch = Accept(at, text[at])) {
            fitted[at] = *ch;
        }
    }
    return fitted;
}

} // namespace zembrit::win32
