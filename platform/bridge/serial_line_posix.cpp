// The serial line on a POSIX system: the device's file in raw mode through
// termios, read with poll so that a wait has an end.
#include "platform/bridge/serial_line.h"
#include "platform/ports/port_failure_text.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zembrit::platform {

namespace {

// How long a write may wait for room in the line's output buffer.
constexpr int kWriteRoomMs = 2000;

speed_t SpeedOf(unsigned long baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 115200:
        return B115200;
#ifdef B1000000
    case 1000000:
        return B1000000;
#endif
#ifdef B2000000
    case 2000000:
        return B2000000;
#endif
    default:
        return B0;
    }
}

class PosixSerialLine : public SerialLine {
public:
    PosixSerialLine(std::string device, int fd) : device_(std::move(device)), fd_(fd) {}
    ~PosixSerialLine() override { ::close(fd_); }

    const std::string& Device() const override { return device_; }

    void Write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                const int ready = ::poll(&p, 1, kWriteRoomMs);
                if (ready < 0 && errno == EINTR) {
                    continue;
                }
                if (ready <= 0 || (p.revents & (POLLERR | POLLHUP)) != 0) {
                    Fail("cannot write to it", ready < 0 ? errno : EIO);
                }
                continue;
            }
            Fail("cannot write to it", n < 0 ? errno : EIO);
        }
    }

    std::size_t Read(std::span<std::uint8_t> bytes, std::chrono::milliseconds timeout) override {
        while (true) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                Fail("cannot read from it", errno);
            }
            if (ready == 0) {
                return 0;
            }
            const ssize_t n = ::read(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                return static_cast<std::size_t>(n);
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            // Readable, but nothing to read: the device went away.
            Fail("cannot read from it", n < 0 ? errno : EIO);
        }
    }

    void Discard() override {
        if (::tcflush(fd_, TCIFLUSH) != 0) {
            Fail("cannot empty its input", errno);
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what, int error) const {
        throw ESerialLine("The serial line " + device_ + " failed: " + what + " (" +
                          ErrnoText(error) + ")");
    }

    std::string device_;
    int fd_;
};

} // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& device, unsigned long baud) {
    const auto refuse = [&device](const std::string& reason, PortRefusal refusal) {
        throw ESerialLine("Cannot open the serial line " + device + ": " + reason, refusal);
    };
    const speed_t speed = SpeedOf(baud);
    if (speed == B0) {
        refuse("this system has no speed of " + std::to_string(baud) + " baud", PortRefusal::Other);
    }
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        std::string reason = ErrnoText(error);
        if (error == EACCES || error == EPERM) {
            reason += " (the device belongs to a group, usually dialout: join it with "
                      "`sudo usermod -aG dialout $USER` and log in again)";
        } else if (error == ENOENT || error == ENXIO || error == ENODEV) {
            reason += " (is the board plugged in? zembrit-cli ports lists the bridges)";
        }
        refuse(reason, PortRefusal::Other);
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        refuse("not a serial line (" + ErrnoText(error) + ")", PortRefusal::Other);
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        refuse("cannot set " + std::to_string(baud) + " baud, 8N1 (" + ErrnoText(error) + ")",
               PortRefusal::Other);
    }
    return std::make_unique<PosixSerialLine>(device, fd);
}

} // namespace zembrit::platform
