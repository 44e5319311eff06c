#include "blockfile/record_text.h"

#include "blockfile/errors.h"
#include "platform/hex_text.h"
#include "platform/printable.h"

#include <stdexcept>

namespace zembrit::blockfile {

namespace {

// A character as a message shows it: printable ones quoted, others in hex.
std::string CharacterText(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (IsPrintable(byte)) {
        return std::string("'") + c + "'";
    }
    std::string text = "the byte ";
    AppendHexByte(text, byte);
    return text;
}

} // namespace

void AppendHexByte(std::string& text, std::uint8_t byte) {
    char digits[2];
    text.append(digits, WriteHex(digits, byte, 2));
}

std::string AddressText(std::uint64_t address) {
    return HexText(address, kAddressDigits);
}

std::string LinePrefix(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

std::vector<std::uint8_t> HexPairs(std::string_view text, std::size_t line) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // All characters are checked before the length, so a stray character is reported rather than
    // the odd count it may cause, and the loop below meets hex digits only.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsHexDigit(text[i])) {
            throw EBlockFile(LinePrefix(line) + CharacterText(text[i]) + " is no hex digit");
        }
    }
    if (text.size() % 2 != 0) {
        throw EBlockFile(LinePrefix(line) + "an odd number of hex digits");
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(HexDigitValue(text[i]) << 4 | HexDigitValue(text[i + 1])));
    }
    return bytes;
}

void AppendRecordLine(std::string& text, std::string_view start,
                      std::span<const std::uint8_t> bytes) {
    text += start;
    for (std::uint8_t byte : bytes) {
        AppendHexByte(text, byte);
    }
    text += '\n';
}

void CheckChecksum(const std::string& at, std::uint8_t given, std::uint8_t needed) {
    if (given != needed) {
        std::string message = at + "checksum ";
        AppendHexByte(message, given);
        message += " does not match the record, which needs ";
        AppendHexByte(message, needed);
        throw EBlockFile(message);
    }
}

void RecordLines::Feed(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        // The newline counts towards the text limit but not towards the line limit.
        const std::uint64_t size = part.size() + (end == std::string_view::npos ? 0 : 1);
        // Tested before size_ grows, so size_ stays within the limit and the unsigned subtraction
        // in Room cannot wrap.
        if (size > Room()) {
            throw EBlockFile(LinePrefix(number_) + "the file runs on past " +
                             std::to_string(kLongestRecordText) +
                             " bytes, far more than 64 KiB of data take");
        }
        size_ += size;
        // line_ never exceeds the limit, so this subtraction cannot wrap either. Trailing blanks
        // and a carriage return count here, since trimming comes later.
        if (part.size() > kLongestRecordLine - line_.size()) {
            throw EBlockFile(LinePrefix(number_) + "more than " +
                             std::to_string(kLongestRecordLine) + " bytes, longer than any record");
        }
        if (end == std::string_view::npos) {
            line_ += part;
            return;
        }
        // A line that lies whole in one piece is handed on without a copy; one begun in an earlier
        // piece is completed in line_ first.
        if (line_.empty()) {
            Hand(part);
        } else {
            line_ += part;
            Hand(line_);
            line_.clear();
        }
        ++number_;
        piece.remove_prefix(end + 1);
    }
}

void RecordLines::End() {
    if (!line_.empty()) {
        Hand(line_);
        line_.clear();
    }
}

void RecordLines::Hand(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    // A blank line is dropped here, yet Feed still counts it, so reported numbers match the file.
    if (!line.empty()) {
        take_(number_, line);
    }
}

void ForEachRecordLine(std::string_view text, const RecordLines::Take& take) {
    RecordLines lines(take);
    lines.Feed(text);
    lines.End();
}

void CheckBlockAddresses(std::uint32_t address, std::size_t size) {
    // The last address is address + size - 1: 16 bytes at 0xFFFFFFF0 just fit, 17 do not. Without
    // the size test an empty block at address 0 would wrap and be refused.
    if (size > 0 && std::uint64_t{address} + size - 1 > 0xFFFFFFFF) {
        throw std::invalid_argument("a block file's addresses end at FFFFFFFF");
    }
}

std::uint8_t ByteSum(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (std::uint8_t byte : bytes) {
        sum += byte;
    }
    return static_cast<std::uint8_t>(sum);
}

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

} // namespace zembrit::blockfile
