// The tool's routing of the path rules (platform/files/output_target.h,
// platform/ports/port_files.h): the port's own device named as --output, --trace
// or the file to compare, through a /dev/port backend on a stand-in file, is
// refused before any port access; a trace path with a trailing slash is
// refused as an output path is.
#include "platform/backends/devport_port.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

namespace fs = std::filesystem;

// Counts the accesses that reach the port beneath.
class CountingPort : public platform::PortDecorator {
public:
    CountingPort(std::unique_ptr<platform::Port> inner, int& accesses)
        : PortDecorator(std::move(inner)), accesses_(accesses) {}
    std::uint8_t Read(std::uint16_t address) override {
        ++accesses_;
        return PortDecorator::Read(address);
    }
    void Write(std::uint16_t address, std::uint8_t value) override {
        ++accesses_;
        PortDecorator::Write(address, value);
    }

private:
    int& accesses_;
};

// This process's descriptor of `file`, or -1.
int DescriptorOf(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == file) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

class PortDeviceTargets : public test::ToolTest {};

TEST_F(PortDeviceTargets, AreRefusedBeforeAnyPortAccess) {
    const fs::path device = Folder() / "port";
    const std::string bytes(0x37B, '\0');
    std::ofstream(device, std::ios::binary) << bytes;
    struct Case {
        std::vector<std::string> args; // "PORT" stands for the descriptor's path
        int status;
        const char* message; // the start of standard error
    };
    const std::string held = "which this program holds open to reach the port: ";
    const Case cases[] = {
        {{"--trace", "/dev/fd/PORT", "ping"}, kExitOutputFile, "Cannot write the trace /dev/fd/"},
        {{"read", "0", "4", "--output", "/proc/self/fd/PORT"},
         kExitOutputFile,
         "Cannot write /proc/self/fd/"},
        {{"compare", "0", "/proc/thread-self/fd/PORT"},
         kExitUsage,
         "Cannot read /proc/thread-self/fd/"},
    };
    for (const auto& c : cases) {
        auto port = std::make_shared<std::unique_ptr<platform::Port>>(
            std::make_unique<platform::DevPortPort>(0x378, device.string()));
        const int fd = DescriptorOf(device);
        ASSERT_GE(fd, 0);
        int accesses = 0;
        openPort = [port, &accesses](const app::PortOptions&, platform::PauseHandler pause,
                                     platform::DeviceOpener opener) {
            return app::OpenedMachine{
                std::make_unique<platform::Machine>(
                    std::make_unique<CountingPort>(std::move(*port), accesses), std::move(pause),
                    std::move(opener)),
                nullptr};
        };
        std::vector<std::string> args = {"--port", "devport"};
        for (auto arg : c.args) {
            if (const auto at = arg.find("PORT"); at != std::string::npos) {
                arg.replace(at, 4, std::to_string(fd));
            }
            args.push_back(arg);
        }
        SCOPED_TRACE(args[2]);
        const auto run = RunAsGiven(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(": it is " + device.string() + ", " + held), std::string::npos)
            << run.err;
        EXPECT_EQ(accesses, 0);
        EXPECT_EQ(test::ReadFile(device), bytes);
        EXPECT_EQ(DescriptorOf(device), -1) << "the port is closed after the run";
    }
}

// "d/x/" names no file: the trace refuses it as --output does, creating
// nothing, before any traffic.
TEST_F(PortDeviceTargets, ATracePathWithATrailingSlashIsRefused) {
    fs::create_directory(Folder() / "d");
    const std::string path = (Folder() / "d" / "x").string() + "/";
    const auto run = Run({"--trace", path, "ping"});
    EXPECT_EQ(run.status, kExitOutputFile);
    EXPECT_EQ(run.err, "Cannot write the trace " + path + ": no file name\n");
    EXPECT_TRUE(fs::is_empty(Folder() / "d"));
    ASSERT_NE(run.unit, nullptr);
    EXPECT_EQ(run.unit->RegisterWrites() + run.unit->RegisterReads(), 0u);
}

} // namespace
} // namespace zembrit::cli
