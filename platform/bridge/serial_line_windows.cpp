// The serial line on Windows: the comm API on "\\.\COMn" (the spelling that
// also reaches COM10 and above).
#include "platform/bridge/serial_line.h"
#include "platform/windows/windows_text.h"

#include <windows.h>

namespace zembrit::platform {

namespace {

// How long a write may take before the line counts as failed.
constexpr DWORD kWriteTimeoutMs = 2000;

std::wstring DevicePath(const std::string& device) {
    const std::wstring wide(device.begin(), device.end());
    return wide.rfind(L"\\\\.\\", 0) == 0 ? wide : L"\\\\.\\" + wide;
}

class WindowsSerialLine : public SerialLine {
public:
    WindowsSerialLine(std::string device, HANDLE handle)
        : device_(std::move(device)), handle_(handle) {}
    ~WindowsSerialLine() override { CloseHandle(handle_); }

    const std::string& Device() const override { return device_; }

    void Write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                           &written, nullptr)) {
                Fail("cannot write to it", GetLastError());
            }
            if (written == 0) {
                Fail("cannot write to it", ERROR_TIMEOUT);
            }
            done += written;
        }
    }

    // Takes what has arrived at once, and looks again every millisecond
    // until the time-out: a read that waits in the driver for the first
    // byte (ReadIntervalTimeout and ReadTotalTimeoutMultiplier MAXDWORD)
    // waits out its whole time under Wine, whatever arrives.
    std::size_t Read(std::span<std::uint8_t> bytes, std::chrono::milliseconds timeout) override {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (true) {
            DWORD read = 0;
            if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &read,
                          nullptr)) {
                Fail("cannot read from it", GetLastError());
            }
            if (read > 0 || std::chrono::steady_clock::now() >= end) {
                return read;
            }
            Sleep(1);
        }
    }

    void Discard() override {
        if (!PurgeComm(handle_, PURGE_RXCLEAR)) {
            Fail("cannot empty its input", GetLastError());
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what, DWORD error) const {
        throw ESerialLine("The serial line " + device_ + " failed: " + what + " (" +
                          SystemMessage(error) + ")");
    }

    std::string device_;
    HANDLE handle_;
};

} // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& device, unsigned long baud) {
    const auto refuse = [&device](const std::string& reason) {
        throw ESerialLine("Cannot open the serial line " + device + ": " + reason);
    };
    HANDLE handle = CreateFileW(DevicePath(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        std::string reason = SystemMessage(error);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            reason += " (is the board plugged in? zembrit-cli ports lists the bridges)";
        } else if (error == ERROR_ACCESS_DENIED) {
            reason += " (another program has it open)";
        }
        refuse(reason);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        refuse("not a serial line (" + SystemMessage(error) + ")");
    }
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(handle, &dcb)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        refuse("cannot set " + std::to_string(baud) + " baud, 8N1 (" + SystemMessage(error) + ")");
    }
    // A read returns at once with what has arrived; a write may take a while.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    if (!SetCommTimeouts(handle, &timeouts)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        refuse("cannot set its time-outs (" + SystemMessage(error) + ")");
    }
    return std::make_unique<WindowsSerialLine>(device, handle);
}

} // namespace zembrit::platform
