// Fuzzes the link and the remote commands against a far end that answers at
// random: every port read takes the next byte of the input. Each outcome must
// be success, EPortTimeout, or the refusal of a request that does not fit its
// buffer; nothing may be read or written outside a buffer (AddressSanitizer).
#include "platform/machine.h"
#include "remote/errors.h"
#include "remote/remote64.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct OutOfInput {};

class RandomFarEnd : public zembrit::platform::Port {
public:
    RandomFarEnd(const std::uint8_t* data, std::size_t size)
        : Port(zembrit::platform::kDefaultPortBase), data_(data), size_(size) {}
    std::uint8_t Read(std::uint16_t) override {
        if (pos_ >= size_) {
            throw OutOfInput{}; // the far end has nothing more to say
        }
        return data_[pos_++];
    }
    void Write(std::uint16_t, std::uint8_t) override {}

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrit;
    constexpr std::size_t kHeader = 8;
    if (size < kHeader) {
        return 0;
    }

    const int op = data[0] % 2;
    const std::uint8_t x = data[1], y = data[2];
    const std::uint16_t address = static_cast<std::uint16_t>(data[3] << 8 | data[4]);
    const std::uint16_t length = static_cast<std::uint16_t>(data[5] << 8 | data[6]);
    const std::size_t destSize = static_cast<std::size_t>(data[7]) * 160; // up to 40800
    platform::ScopedMachine machine(std::make_unique<RandomFarEnd>(data + kHeader, size - kHeader),
                                    [](std::uint32_t) {});

    std::vector<std::uint8_t> dest(destSize, 0xA5);
    const std::string text(length, 'T');
    try {
        auto remote = TRemote64::Create();
        remote->Reset();
        if (op == 0) {
            remote->PrintAt(text, x, y);
        } else {
            remote->ReadMemory(dest, address, length);
        }
    } catch (const EPortTimeout&) {
    } catch (const OutOfInput&) {
    } catch (const ERangeError&) {
        const bool fits = op == 0 ? text.size() <= MaxPrintTextLength : length <= destSize;
        if (fits) {
            std::abort(); // a request that fits was refused
        }
    }
    return 0;
}
