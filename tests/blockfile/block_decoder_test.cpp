// How far a block file is read: a file that cannot be a block of the unit (more
// than its 64 KiB of data, a text no such file reaches, a line no record
// reaches) is refused at the point where that shows, the same in memory and on
// disk; and a file that never ends (a device, a pipe fed without end) or a
// huge one is refused after a bounded part of it.
#include "blockfile/block_decoder.h"
#include "blockfile/block_file.h"
#include "blockfile/errors.h"
#include "blockfile/intel_hex.h"
#include "blockfile/record_text.h"
#include "blockfile/s_records.h"
#include "tests/blockfile/test_blocks.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#ifdef __linux__
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#endif

namespace zembrit::blockfile {
namespace {

namespace fs = std::filesystem;

// Records of 16 bytes that hold the whole of the unit's memory.
constexpr std::size_t kFullRecords = kMostFileBytes / 16;

const std::string kTooMany = TooManyBytesText();

// The file as it stands, without its last line (the end-of-file or
// termination record).
std::string WithoutLastLine(const std::string& text) {
    return text.substr(0, text.rfind('\n', text.size() - 2) + 1);
}

struct Case {
    const char* name;
    BlockFormat format;
    std::string contents;
    std::size_t bytes;   // held when read
    std::string refusal; // the message when refused (then `bytes` is unused)
};

class BlockFileLimits : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return folder_ / name; }

private:
    zembrit::test::TempFolder folder_;
};

TEST_F(BlockFileLimits, AFileIsRefusedWhereItShowsItIsNoBlockOfTheUnitInMemoryAsOnDisk) {
    const auto full = test::Pattern(kMostFileBytes);
    const auto oneMore = test::Pattern(kMostFileBytes + 1);
    const std::string endOfFile = ":00000001FF\n";
    const std::string textLimit = std::to_string(kLongestRecordText);
    const std::string lineLimit = std::to_string(kLongestRecordLine);
    const Case cases[] = {
        {"raw: the whole memory", BlockFormat::Binary, std::string(full.begin(), full.end()),
         kMostFileBytes, ""},
        {"raw: one byte more", BlockFormat::Binary, std::string(oneMore.begin(), oneMore.end()), 0,
         kTooMany},
        {"Intel HEX: the whole memory", BlockFormat::IntelHex, WriteIntelHex(0, full),
         kMostFileBytes, ""},
        // Bytes count wherever they lie: one more at 0x10000 is one too many.
        {"Intel HEX: one byte more, refused at its record", BlockFormat::IntelHex,
         WithoutLastLine(WriteIntelHex(0, full)) + ":020000040001F9\n:0100000041BE\n" + endOfFile,
         0, "line " + std::to_string(kFullRecords + 2) + ": " + kTooMany},
        {"S-records: the whole memory", BlockFormat::SRecords, WriteSRecords(0, full),
         kMostFileBytes, ""},
        {"S-records: one byte more, refused at its record", BlockFormat::SRecords,
         WriteSRecords(0xFFFF, oneMore), 0,
         "line " + std::to_string(1 + kFullRecords + 1) + ": " + kTooMany},
        {"a line of blanks after its record up to the longest line", BlockFormat::IntelHex,
         endOfFile.substr(0, 11) + std::string(kLongestRecordLine - 12, ' ') + "\r\n", 0, ""},
        {"a line one byte longer", BlockFormat::IntelHex,
         endOfFile.substr(0, 11) + std::string(kLongestRecordLine - 11, ' ') + "\r\n", 0,
         "line 1: more than " + lineLimit + " bytes, longer than any record"},
        {"a line without end", BlockFormat::SRecords, std::string(kLongestRecordText, '\0'), 0,
         "line 1: more than " + lineLimit + " bytes, longer than any record"},
        {"blank lines up to the longest text", BlockFormat::IntelHex,
         endOfFile + std::string(kLongestRecordText - endOfFile.size(), '\n'), 0, ""},
        {"one blank line more", BlockFormat::IntelHex,
         endOfFile + std::string(kLongestRecordText - endOfFile.size() + 1, '\n'), 0,
         "line " + std::to_string(kLongestRecordText - endOfFile.size() + 2) +
             ": the file runs on past " + textLimit + " bytes, far more than 64 KiB of data take"},
    };
    const fs::path names[] = {"file.bin", "file.hex", "file.srec"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Path(names[static_cast<int>(c.format)].string());
        std::ofstream(file, std::ios::binary) << c.contents;
        for (const bool onDisk : {false, true}) {
            SCOPED_TRACE(onDisk ? "on disk" : "in memory");
            const auto read = [&] {
                return onDisk ? ReadBlockFile(file, c.format, 0)
                              : DecodeBlock(c.format, c.contents, 0);
            };
            if (c.refusal.empty()) {
                EXPECT_EQ(ByteCount(read()), c.bytes);
                continue;
            }
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const EBlockFile& e) {
                EXPECT_EQ(e.Message(),
                          onDisk ? "Cannot read " + file.string() + ": " + c.refusal : c.refusal);
            }
        }
    }
}

TEST(BlockDecoder, TakesAFileInAnyPiecesAsAWhole) {
    const auto bytes = test::Pattern(300, 5);
    const std::string text = "\r\n" + WriteSRecords(0x1234, bytes);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, text.size()}) {
        SCOPED_TRACE(piece);
        BlockDecoder decoder(BlockFormat::SRecords, 0);
        for (std::size_t at = 0; at < text.size(); at += piece) {
            decoder.Feed(std::string_view(text).substr(at, piece));
        }
        EXPECT_EQ(decoder.Finish(), test::OneRun(0x1234, bytes));
    }
}

TEST(BlockDecoder, LeavesRoomForWhatAFileMayStillHold) {
    BlockDecoder raw(BlockFormat::Binary, 0);
    raw.Feed(std::string(100, 'x'));
    EXPECT_EQ(raw.Room(), kMostFileBytes - 100);
    BlockDecoder text(BlockFormat::IntelHex, 0);
    text.Feed(":00000001FF\n");
    EXPECT_EQ(text.Room(), kLongestRecordText - 12);
    EXPECT_THROW(BlockDecoder(BlockFormat::HexDump, 0), EBlockFile);
}

#ifdef __linux__

// The bytes this process reads through read() while `run` runs.
std::uint64_t BytesReadDuring(const std::function<void()>& run) {
    const auto rchar = [](std::size_t* textSize) {
        const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
        char text[512];
        const ssize_t n = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
        if (fd >= 0) {
            ::close(fd);
        }
        if (n <= 0) {
            return std::optional<std::uint64_t>();
        }
        text[n] = '\0';
        if (textSize) {
            *textSize = static_cast<std::size_t>(n);
        }
        const char* at = std::strstr(text, "rchar: ");
        return at ? std::optional<std::uint64_t>(std::strtoull(at + 7, nullptr, 10))
                  : std::optional<std::uint64_t>();
    };
    std::size_t ownRead = 0; // counted after the first look
    const auto before = rchar(&ownRead);
    run();
    const auto after = rchar(nullptr);
    if (!before || !after) {
        ADD_FAILURE() << "no /proc/self/io";
        return 0;
    }
    return *after - *before - ownRead;
}

// A FIFO that a thread feeds with piece(0), piece(1), ... until the reader
// has gone (or after 64 MiB, far past any bound, so that a reader that reads
// without end still ends).
class FedFifo {
public:
    FedFifo(fs::path path, std::function<std::string(std::size_t)> piece) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) {
            ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
            return;
        }
        // A reader of our own, so that the feeder may open its end now and
        // never meets a FIFO without reader; it reads nothing.
        keeper_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(keeper_, 0);
        EXPECT_GE(writer, 0);
        feeder_ = std::thread([this, writer, piece = std::move(piece)] {
            std::string pending;
            std::uint64_t written = 0;
            for (std::size_t i = 0; !stop_ && written < kFeedLimit;) {
                if (pending.empty()) {
                    pending = piece(i++);
                }
                const ssize_t n = ::write(writer, pending.data(), pending.size());
                if (n > 0) {
                    pending.erase(0, static_cast<std::size_t>(n));
                    written += static_cast<std::uint64_t>(n);
                } else if (errno == EAGAIN) {
                    pollfd out{writer, POLLOUT, 0};
                    ::poll(&out, 1, 10);
                } else {
                    break;
                }
            }
            ::close(writer);
        });
    }
    ~FedFifo() {
        stop_ = true;
        if (feeder_.joinable()) {
            feeder_.join();
        }
        if (keeper_ >= 0) {
            ::close(keeper_);
        }
    }

private:
    static constexpr std::uint64_t kFeedLimit = 64 << 20;
    fs::path path_;
    int keeper_ = -1;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

struct EndlessCase {
    const char* name;
    BlockFormat format;
    std::function<std::string(std::size_t)> piece; // for a FIFO; else
    const char* device;                            // a device, or
    std::uint64_t sparseSize;                      // a sparse file of this size
    std::string refusal;                           // the end of the message
    std::uint64_t mostRead;                        // bytes read at most
};

// Intel HEX data records of 16 bytes from address 0 on, 4 KiB a piece.
std::string DataRecords(std::size_t i) {
    const auto bytes = test::Pattern(4096, static_cast<unsigned>(i));
    return WithoutLastLine(WriteIntelHex(static_cast<std::uint32_t>(i * 4096), bytes));
}

TEST_F(BlockFileLimits, AFileWithoutEndIsRefusedAfterABoundedPart) {
    const std::string textLimit = std::to_string(kLongestRecordText);
    const std::string longLine =
        "more than " + std::to_string(kLongestRecordLine) + " bytes, longer than any record";
    // The records of 64 KiB, then the record with the first byte past them
    // (after its address record), then at most one piece more.
    std::string fullMemory;
    for (std::size_t i = 0; i < kMostFileBytes / 4096; ++i) {
        fullMemory += DataRecords(i);
    }
    const std::string next = DataRecords(kMostFileBytes / 4096);
    const std::uint64_t dataUpToTheRefusal =
        fullMemory.size() + next.find('\n', next.find('\n') + 1) + 1 + kReadPiece;
    const EndlessCase cases[] = {
        {"raw from a FIFO", BlockFormat::Binary, [](std::size_t) { return std::string(4096, 'z'); },
         nullptr, 0, kTooMany, kMostFileBytes + 1},
        {"raw from /dev/zero",
         BlockFormat::Binary,
         {},
         "/dev/zero",
         0,
         kTooMany,
         kMostFileBytes + 1},
        {"raw from /dev/urandom",
         BlockFormat::Binary,
         {},
         "/dev/urandom",
         0,
         kTooMany,
         kMostFileBytes + 1},
        {"raw, a sparse file of 100 MB",
         BlockFormat::Binary,
         {},
         nullptr,
         100'000'000,
         kTooMany,
         kMostFileBytes + 1},
        {"Intel HEX from /dev/zero",
         BlockFormat::IntelHex,
         {},
         "/dev/zero",
         0,
         "line 1: " + longLine,
         kReadPiece},
        {"S-records, a sparse file of 100 MB",
         BlockFormat::SRecords,
         {},
         nullptr,
         100'000'000,
         "line 1: " + longLine,
         kReadPiece},
        {"Intel HEX from a FIFO, data without end", BlockFormat::IntelHex, DataRecords, nullptr, 0,
         kTooMany, dataUpToTheRefusal},
        {"S-records from a FIFO, records without data", BlockFormat::SRecords,
         [](std::size_t) {
             std::string headers;
             for (int i = 0; i < 256; ++i) {
                 headers += "S00600004844521B\n";
             }
             return headers;
         },
         nullptr, 0, "far more than 64 KiB of data take", kLongestRecordText + 1},
        {"S-records from a FIFO, blank lines", BlockFormat::SRecords,
         [](std::size_t) { return std::string(4096, '\n'); }, nullptr, 0,
         "the file runs on past " + textLimit + " bytes, far more than 64 KiB of data take",
         kLongestRecordText + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file;
        std::optional<FedFifo> fifo;
        if (c.device) {
            file = c.device;
        } else if (c.piece) {
            file = Path("fifo");
            fifo.emplace(file, c.piece);
        } else {
            file = Path("sparse");
            std::ofstream(file, std::ios::binary).close();
            fs::resize_file(file, c.sparseSize);
        }
        std::string message;
        const auto read = BytesReadDuring([&] {
            try {
                ReadBlockFile(file, c.format, 0);
            } catch (const EBlockFile& e) {
                message = e.Message();
            }
        });
        EXPECT_TRUE(message.ends_with(c.refusal)) << message;
        EXPECT_LE(read, c.mostRead);
        fifo.reset();
        fs::remove(Path("fifo"));
        fs::remove(Path("sparse"));
    }
}

#endif

} // namespace
} // namespace zembrit::blockfile
