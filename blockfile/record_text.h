// What the text formats share: hex pairs written and read, addresses as the
// tool shows them, a file's text line by line, and the line named in errors.
#pragma once

#include "blockfile/byte_runs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::blockfile {

// Appends the byte as two upper-case hex digits.
void AppendHexByte(std::string& text, std::uint8_t byte);

// An address as a row label shows it: upper-case hex, at least kAddressDigits
// digits.
std::string AddressText(std::uint64_t address);

// "line N: ", the start of a reader's message.
std::string LinePrefix(std::size_t line);

// The bytes that `text` gives as hex pairs (upper or lower case). Raises
// EBlockFile, naming `line`, for a character that is no hex digit or an odd
// number of digits.
std::vector<std::uint8_t> HexPairs(std::string_view text, std::size_t line);

// The longest line a record file may have, in bytes before its end: a
// little under twice the longest record (':' and 260 bytes in hex, 521
// characters), room enough for blanks after it.
inline constexpr std::size_t kLongestRecordLine = 1024;

// The longest text a record file may have: twice what 64 KiB of data take in
// the most wasteful layout, each byte in an Intel HEX data record of its own
// (":01AAAA00DDCC") after an address record of its own (":02000004HHHHCC"),
// in CRLF lines: 32 bytes a byte. A longer text is no block of the unit.
inline constexpr std::uint64_t kLongestRecordText = 2 * 32 * std::uint64_t{kMostFileBytes};

// Splits a file's text into lines at "\n", as it arrives in pieces; each line
// loses a trailing "\r", and trailing blanks and tabs. Hands each line that is
// not empty then to `take(lineNumber, line)`, numbered from 1. Raises
// EBlockFile, naming the line, as soon as a line grows past
// kLongestRecordLine or the text past kLongestRecordText, so that an endless
// or huge file is refused after a bounded part of it.
class RecordLines {
public:
    using Take = std::function<void(std::size_t line, std::string_view text)>;

    explicit RecordLines(Take take) : take_(std::move(take)) {}

    // The next piece of the text.
    void Feed(std::string_view piece);

    // The end of the text: the last line, if it has no "\n".
    void End();

    // How many more bytes the text may have before it is refused.
    std::uint64_t Room() const { return kLongestRecordText - size_; }

private:
    void Hand(std::string_view line);

    Take take_;
    std::string line_;       // the line under way
    std::size_t number_ = 1; // of the line under way
    std::uint64_t size_ = 0; // of the text so far
};

// Splits a whole text as RecordLines does.
void ForEachRecordLine(std::string_view text, const RecordLines::Take& take);

// Raises std::invalid_argument when a block of `size` bytes at `address`
// would reach past address 0xFFFFFFFF, where every block file's addresses end.
void CheckBlockAddresses(std::uint32_t address, std::size_t size);

// Appends a record's line: `start`, `bytes` as hex pairs, then "\n".
void AppendRecordLine(std::string& text, std::string_view start,
                      std::span<const std::uint8_t> bytes);

// Raises EBlockFile "<at>checksum GG does not match the record, which needs
// NN" when a record's checksum `given` is not the `needed` one.
void CheckChecksum(const std::string& at, std::uint8_t given, std::uint8_t needed);

// The sum of `bytes`, low 8 bits.
std::uint8_t ByteSum(std::span<const std::uint8_t> bytes);

// A big-endian number of `bytes.size()` bytes (at most 4).
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes);

} // namespace zembrit::blockfile
