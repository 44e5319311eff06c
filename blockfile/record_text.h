// What the text formats share: hex pairs written and read, addresses as the
// tool shows them, a file's text line by line, and the line named in errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::blockfile {

// Appends the byte as two upper-case hex digits.
void AppendHexByte(std::string& text, std::uint8_t byte);

// An address as a row label shows it: upper-case hex, at least six digits.
std::string AddressText(std::uint64_t address);

// "line N: ", the start of a reader's message.
std::string LinePrefix(std::size_t line);

// The bytes that `text` gives as hex pairs (upper or lower case). Raises
// EBlockFile, naming `line`, for a character that is no hex digit or an odd
// number of digits.
std::vector<std::uint8_t> HexPairs(std::string_view text, std::size_t line);

// Splits a file's text into lines at "\n"; each line loses a trailing "\r",
// and trailing blanks and tabs. Calls `take(lineNumber, line)` for each
// line that is not empty then, numbered from 1.
template <typename Take> void ForEachRecordLine(std::string_view text, Take&& take) {
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            take(number, line);
        }
    }
}

// Raises std::invalid_argument when a block of `size` bytes at `address`
// would reach past address 0xFFFFFFFF, where every block file's addresses end.
void CheckBlockAddresses(std::uint32_t address, std::size_t size);

// The sum of `bytes`, low 8 bits.
std::uint8_t ByteSum(std::span<const std::uint8_t> bytes);

// A big-endian number of `bytes.size()` bytes (at most 4).
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes);

} // namespace zembrit::blockfile
