// A classic edit mask, read into the positions of a masked cell editor.
//
// A classic mask is "mask;save-literals;blank". Its letters:
//   L l  a letter          A a  a letter or a digit     C c  any character
//   0 9  a digit           #    a digit or a sign       _    a blank literal
//   >    upper-case what follows    <  lower-case    <>  no case change
//   \x   the literal x     other characters are literals    !  (dropped)
// Every position is optional: an unfilled position holds the blank, the one
// of the third field, else a space, and the editor's text keeps it there.
// Characters are bytes of Windows-1252; letters are those of that code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::win32 {

class TEditMask {
public:
    enum class Kind { Letter, LetterOrDigit, Any, Digit, DigitOrSign, Literal };
    enum class Case { Keep, Upper, Lower };
    struct Position {
        Kind kind = Kind::Any;
        Case letterCase = Case::Keep;
        char literal = ' ';
    };

    TEditMask() = default;
    // An empty mask gives a mask without positions: the editor takes any text.
    static TEditMask Parse(std::string_view classicMask);

    bool Empty() const { return positions_.empty(); }
    std::size_t Size() const { return positions_.size(); }
    char Blank() const { return blank_; }
    bool IsLiteral(std::size_t at) const { return positions_[at].kind == Kind::Literal; }

    // The character that `ch` becomes at position `at` (its case changed), or
    // none if it does not fit there.
    std::optional<char> Accept(std::size_t at, char ch) const;
    // The text with every position unfilled: literals and blanks.
    std::string BlankText() const;
    // A cell's text placed into the mask: each position keeps the character
    // at its place if it fits, else it holds its literal or the blank.
    std::string Fit(std::string_view text) const;

private:
    std::vector<Position> positions_;
    char blank_ = ' ';
};

// Windows-1252 letters and their case.
bool IsAnsiLetter(char ch);
char AnsiUpper(char ch);
char AnsiLower(char ch);

} // namespace zembrit::win32
