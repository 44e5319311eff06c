// The built zembrit-cli, run as a user runs it, against the emulated unit:
// standard output that cannot be written, --output to special files, a file
// size limit, signals during a read, and a trace whose reader never reads.
#include "app/exit_status.h"
#include "platform/ports/trace_port.h"
#include "tests/support/child_end.h"
#include "tests/support/read_file.h"
#include "tests/support/spawn_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zembrit {
namespace {

namespace fs = std::filesystem;

using test::Stdout;
using Run = test::ProgramRun;

// Starts zembrit-cli with `args`; `whileRunning` gets its process id;
// `beforeExec` runs in the child, its standard descriptors set, just before
// the program starts (only calls that are safe after fork).
Run Start(const std::vector<std::string>& args, Stdout out = Stdout::Pipe,
          const std::function<void(pid_t)>& whileRunning = {},
          const std::function<void()>& beforeExec = {}) {
    std::vector<std::string> command{ZEMBRIT_CLI_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return test::RunProgram(command, {out, false, beforeExec}, whileRunning);
}

// In a child before exec: makes the program's file system one without
// unnamed temporary files, as the kernel reports it (an open with O_TMPFILE
// fails with EOPNOTSUPP), so that the program's output file takes a named
// one. Ends the child with status 126 when the filter cannot be installed.
void RefuseUnnamedTemporaryFiles() {
    constexpr unsigned kTmpFile = O_TMPFILE & ~O_DIRECTORY;
    const auto low = [](int arg) {
        return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + arg * sizeof(__u64));
    };
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 3, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, low(2)), // openat's flags
        BPF_JUMP(BPF_JMP | BPF_JA, 1, 0, 0),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, low(1)), // open's flags
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kTmpFile),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kTmpFile, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        ::_exit(126);
    }
}

// The name Run inside a test fixture is the fixture's own.
using RunResult = Run;

class Program : public ::testing::Test {
protected:
    std::vector<std::string> Names() const { return test::FolderNames(folder_.Path()); }
    test::TempFolder folder_;
    // For what the program writes beside the output (the trace), so that
    // Names() shows only what the output leaves.
    test::TempFolder beside_;
};

using test::ReadFile;

// --- standard output -----------------------------------------------------------

TEST_F(Program, AStandardOutputThatCannotBeWrittenIsAWriteError) {
    const std::vector<std::vector<std::string>> commands = {
        {"--port", "emulated", "read", "0", "4096"},
        {"--port", "emulated", "read", "0", "64", "--grid"},
        {"--port", "emulated", "read", "0", "64", "--text"},
        {"--port", "emulated", "watch", "0", "4", "--interval", "0", "--count", "3"},
        {"--help"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.back());
        const auto full = Start(args, Stdout::DevFull);
        EXPECT_EQ(full.ExitStatus(), kExitOutputFile);
        EXPECT_EQ(full.err, std::string("write error: ") + std::strerror(ENOSPC) + "\n");
    }
    const auto closed = Start({"--port", "emulated", "read", "0", "16"}, Stdout::Closed);
    EXPECT_EQ(closed.ExitStatus(), kExitOutputFile);
    EXPECT_EQ(closed.err, std::string("write error: ") + std::strerror(EBADF) + "\n");
}

TEST_F(Program, AWrittenStandardOutputEndsWithSuccess) {
    const auto run = Start({"--port", "emulated", "read", "0", "7", "--text"});
    EXPECT_EQ(run.ExitStatus(), kExitSuccess) << run.err;
    EXPECT_EQ(run.out, "EZBMIR\n");
}

// --- --output to special files -------------------------------------------------

TEST_F(Program, OutputToStandardOutputAndAFifoIsWrittenInPlace) {
    const auto toStdout = Start({"--port", "emulated", "read", "0", "7", "-o", "/dev/stdout"});
    EXPECT_EQ(toStdout.ExitStatus(), kExitSuccess) << toStdout.err;
    EXPECT_EQ(toStdout.out, "ZEMBRIT");

    const auto fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(fifo); });
    const auto toFifo = Start({"--port", "emulated", "read", "0", "7", "-o", fifo.string()});
    reader.join();
    EXPECT_EQ(toFifo.ExitStatus(), kExitSuccess) << toFifo.err;
    EXPECT_EQ(received, "ZEMBRIT");
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "still a FIFO";
}

// --- a file size limit ------------------------------------------------------------

// Under a file size limit (ulimit -f, systemd's LimitFSIZE) a write past it
// is a write error with status 4, as a full disk is, never the end of the
// program by SIGXFSZ: for --output (with either kind of temporary file),
// --trace and the hex dump on standard output redirected to a file. The
// target stays as it was and nothing is left beside it.
TEST_F(Program, AFileSizeLimitIsAWriteError) {
    const auto target = folder_ / "block.bin";
    const auto trace = folder_ / "read.trace";
    const auto dump = folder_ / "dump.txt";
    const std::string tooLarge = std::strerror(EFBIG);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool named;  // a file system without unnamed temporary files
        bool toDump; // standard output redirected to `dump`
        std::string message;
        std::vector<std::string> names; // in the folder afterwards
    };
    const std::vector<Case> cases = {
        {"--output",
         {"--port", "emulated", "read", "0", "4096", "-o", target.string()},
         false,
         false,
         "Cannot write " + target.string() + ": " + tooLarge,
         {"block.bin"}},
        {"--output, named temporary file",
         {"--port", "emulated", "read", "0", "4096", "-o", target.string()},
         true,
         false,
         "Cannot write " + target.string() + ": " + tooLarge,
         {"block.bin"}},
        {"--trace",
         {"--port", "emulated", "--trace", trace.string(), "read", "0", "4096", "-o", "/dev/null"},
         false,
         false,
         "Cannot write the trace " + trace.string() + ": " + tooLarge,
         {"block.bin", "read.trace"}},
        {"the hex dump",
         {"--port", "emulated", "read", "0", "4096"},
         false,
         true,
         "write error: " + tooLarge,
         {"block.bin", "dump.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(target, std::ios::trunc) << "previous";
        fs::remove(trace);
        fs::remove(dump);
        const auto run = Start(c.args, Stdout::Pipe, {}, [&] {
            if (c.named) {
                RefuseUnnamedTemporaryFiles();
            }
            if (c.toDump) {
                const int file = ::open(dump.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(file, 1);
                ::close(file);
            }
            const rlimit limit{1024, 1024}; // ulimit -f 1
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(run.ExitStatus(), kExitOutputFile) << "status " << run.status << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(target), "previous");
        auto names = Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
    }
}

// --- targets that name a descriptor ---------------------------------------------

// What the shell leaves in `file` after `script` (run in `folder`, with CLI
// standing for the program).
std::string AfterShell(const fs::path& folder, std::string script, const fs::path& file) {
    for (auto at = script.find("CLI"); at != std::string::npos; at = script.find("CLI", at)) {
        script.replace(at, 3, ZEMBRIT_CLI_PROGRAM);
    }
    // The braces make one group of the whole script, which is skipped if the folder cannot be
    // entered.
    const std::string command = "cd '" + folder.string() + "' && { " + script + "; }";
    // This is the status of the script's last command. Where that is an echo, a failure of the
    // program shows only in the file's contents.
    const int status = ::system(command.c_str());
    EXPECT_EQ(status, 0) << script;
    return ReadFile(folder / file);
}

// The shell opened the file; the program writes where the shell left it and
// keeps the file (with ">>" its old lines too), for --output and --trace.
TEST_F(Program, OutputAndTraceToStandardOutputRedirectedToAFileGoOnInIt) {
    for (const std::string path : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AfterShell(folder_.Path(),
                             "{ echo header; CLI --port emulated read 0 16 --output " + path +
                                 "; echo footer; } > report.txt",
                             "report.txt"),
                  "header\nZEMBRIT EMULATEDfooter\n");
        std::ofstream(folder_ / "app.log") << "old line\n";
        struct stat before {};
        ::stat((folder_ / "app.log").c_str(), &before);
        EXPECT_EQ(AfterShell(folder_.Path(),
                             "CLI --port emulated read 0 16 --output " + path +
                                 " >> app.log; echo later >> app.log",
                             "app.log"),
                  "old line\nZEMBRIT EMULATEDlater\n");
        struct stat after {};
        ::stat((folder_ / "app.log").c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << "a new file took the log's name";
    }
    std::ofstream(folder_ / "trace.log") << "old line\n";
    const auto trace = AfterShell(folder_.Path(),
                                  "CLI --port emulated --trace /dev/stdout read 0 1 "
                                  "--output /dev/null >> trace.log",
                                  "trace.log");
    EXPECT_EQ(trace.rfind("old line\n# ", 0), 0u) << trace;
}

// Another user's link in a sticky folder that everyone may write is refused
// before any traffic, whatever the kernel's fs.protected_symlinks says.
TEST_F(Program, ALinkPlantedInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's link";
    }
    ::chmod(folder_.Path().c_str(), 01777);
    const auto victim = folder_ / "victim.txt";
    std::ofstream(victim) << "precious";
    const auto link = folder_ / "planted";
    fs::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"--port", "emulated", "read", "0", "16", "--output", link.string()},
        {"--port", "emulated", "--trace", link.string(), "read", "0", "16"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[2]);
        const auto run = Start(args);
        EXPECT_EQ(run.ExitStatus(), kExitOutputFile) << run.err;
        EXPECT_NE(run.err.find(link.string() +
                               " belongs to another user in a sticky folder that others may "
                               "write, so it is not followed"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "") << "nothing was read";
        EXPECT_EQ(ReadFile(victim), "precious");
    }
}

// --- durability -----------------------------------------------------------------

// The calls of a run as strace shows them: "fsync(4) = 0", ...
std::vector<std::string> TracedCalls(const fs::path& trace) {
    std::vector<std::string> calls;
    for (const auto& line : test::ReadLines(trace)) {
        const auto start = line.find_first_not_of("0123456789 ");
        if (start != std::string::npos) {
            calls.push_back(line.substr(start));
        }
    }
    return calls;
}

// Gives the first argument of the call, or an empty text for another call: for fsync, "fsync(4) =
// 0" gives "4". The bracket in the comparison keeps renameat from matching renameat2.
std::string FdOf(const std::string& call, const std::string& name) {
    return call.rfind(name + "(", 0) == 0
               ? call.substr(name.size() + 1, call.find_first_of(",)") - name.size() - 1)
               : "";
}

TEST_F(Program, TheFileAndThenItsFolderAreFlushedAroundTheNaming) {
    if (::system("strace -qq -o /dev/null true > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed or may not trace here";
    }
    const auto target = folder_ / "block.bin";
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "replaced" : "new");
        if (exists) {
            std::ofstream(target) << "previous";
        }
        const auto trace = (beside_ / "read.trace").string();
        // LeakSanitizer cannot run under a tracer; a sanitized build is
        // traced without it.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e "
                                    "trace=openat,fsync,linkat,renameat,renameat2,rename -o " +
                                    trace + " " + ZEMBRIT_CLI_PROGRAM +
                                    " --port emulated read 0 16 -o " + target.string();
        ASSERT_EQ(::system(command.c_str()), 0);
        const auto calls = TracedCalls(trace);
        fs::remove(trace);
        EXPECT_EQ(ReadFile(target), "ZEMBRIT EMULATED");

        // The temporary file and its folder, then: flush the file, name it
        // (and rename it over the old one), flush the folder.
        std::string file, folder;
        std::vector<std::string> steps;
        for (const auto& call : calls) {
            if (call.find("O_TMPFILE") != std::string::npos) {
                file = call.substr(call.rfind(" = ") + 3);
                folder = FdOf(call, "openat");
            } else if (call.rfind("openat(", 0) != 0 && !file.empty()) {
                steps.push_back(call.substr(0, call.find('(')));
                if (steps.back() == "fsync") {
                    steps.back() += FdOf(call, "fsync") == file ? " file" : " folder";
                    EXPECT_TRUE(FdOf(call, "fsync") == file || FdOf(call, "fsync") == folder);
                }
            }
        }
        ASSERT_FALSE(file.empty()) << "no unnamed temporary file";
        const std::vector<std::string> expected =
            exists ? std::vector<std::string>{"fsync file", "linkat", "renameat", "fsync folder"}
                   : std::vector<std::string>{"fsync file", "linkat", "fsync folder"};
        EXPECT_EQ(steps, expected);
    }
}

// --- signals during a read -----------------------------------------------------

// True once the process has its unnamed temporary file (or any file) in
// `folder` open: from then on it is reading from the unit.
bool HasFileOpenIn(pid_t pid, const fs::path& folder) {
    // With an error code, a process that is already gone gives an empty listing and so false,
    // instead of an exception.
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A descriptor may be closed between the listing and this call; such an entry is passed
        // over.
        std::error_code linkError;
        const auto link = fs::read_symlink(entry.path(), linkError).string();
        // The slash matters: a trace beside the folder, whose path begins with the same
        // characters, must not count as a file within it.
        if (!linkError && link.rfind(folder.string() + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

// True while the process sleeps, as in the protocol's pause.
bool Sleeping(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    // The kernel lists the number of the system call in which the process is blocked. For a
    // running process it gives a word instead, the extraction fails and the answer is false.
    long call = -1;
    in >> call;
    return in && (call == SYS_clock_nanosleep || call == SYS_nanosleep);
}

class ProgramSignals : public Program, public ::testing::WithParamInterface<int> {
protected:
    // Runs `args` (a read to `target`) and sends `signal` as soon as the
    // temporary file is open; the read pauses 500 ms before its
    // acknowledgement. A run that finished first is tried again. `named`: on
    // a file system without unnamed temporary files.
    bool StopDuringRead(const std::vector<std::string>& args, int signal, const fs::path& target,
                        RunResult& run, bool inThePause = false, bool named = false) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            bool sent = false;
            run = Start(
                args, Stdout::Pipe,
                [&](pid_t pid) {
                    const auto ready = [&] {
                        return HasFileOpenIn(pid, folder_.Path()) && (!inThePause || Sleeping(pid));
                    };
                    for (int i = 0; i < 100000 && !ready(); ++i) {
                        siginfo_t info{};
                        if (::waitid(P_PID, static_cast<id_t>(pid), &info,
                                     WEXITED | WNOHANG | WNOWAIT) == 0 &&
                            info.si_pid == pid) {
                            return; // ended already
                        }
                        std::this_thread::yield();
                    }
                    sent = ::kill(pid, signal) == 0;
                },
                named ? RefuseUnnamedTemporaryFiles : std::function<void()>());
            if (WIFEXITED(run.status) && run.ExitStatus() == kExitSuccess) {
                std::ofstream(target, std::ios::trunc) << "previous"; // too late: again
                continue;
            }
            return sent;
        }
        ADD_FAILURE() << "every run ended before the signal";
        return false;
    }
};

// With an unnamed temporary file, and with the named one of a file system
// without unnamed files (which only SIGKILL leaves behind).
TEST_P(ProgramSignals, DuringAReadLeaveTheFileAsItWasAndNothingBeside) {
    const int signal = GetParam();
    const auto target = folder_ / "block.bin";
    for (bool named : {false, true}) {
        if (named && signal == SIGKILL) {
            continue;
        }
        SCOPED_TRACE(named ? "named temporary file" : "unnamed temporary file");
        std::ofstream(target, std::ios::trunc) << "previous";
        RunResult run;
        ASSERT_TRUE(StopDuringRead({"--port", "emulated", "read", "0", "64", "-o", target.string()},
                                   signal, target, run, false, named));
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << "status " << run.status << " " << run.err;
        EXPECT_EQ(ReadFile(target), "previous");
        EXPECT_EQ(Names(), std::vector<std::string>{"block.bin"});
    }
}

// With --trace the program's one signal plan writes out the trace too: sent
// in the protocol's pause, the trace holds the start of the trace of a read
// that was not stopped, up to the pause.
TEST_F(ProgramSignals, DuringATracedReadWriteOutTheTraceAndLeaveNothingBeside) {
    const auto reference = (beside_ / "read.trace").string();
    const auto target = folder_ / "block.bin";
    ASSERT_EQ(Start({"--port", "emulated", "--trace", reference, "read", "0", "64", "-o",
                     target.string()})
                  .status,
              0);
    const std::vector<std::string> whole = test::ReadLines(reference);
    fs::remove(reference);
    const auto trace = beside_ / "stopped.trace";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        std::ofstream(target, std::ios::trunc) << "previous";
        RunResult run;
        ASSERT_TRUE(StopDuringRead({"--port", "emulated", "--trace", trace.string(), "read", "0",
                                    "64", "-o", target.string()},
                                   signal, target, run, true));
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << "status " << run.status << " " << run.err;
        EXPECT_EQ(ReadFile(target), "previous");
        EXPECT_EQ(Names(), std::vector<std::string>{"block.bin"});
        const std::vector<std::string> lines = test::ReadLines(trace);
        fs::remove(trace);
        ASSERT_FALSE(lines.empty()) << "the trace was not written out";
        ASSERT_LE(lines.size(), whole.size());
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole.begin()));
        EXPECT_EQ(lines.back(), "# pause of 500 ms");
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignals,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGALRM, SIGXCPU, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A trace on standard output whose reader has gone ("| head"): the program
// ends by SIGPIPE, as any program does there, and says nothing of a trace
// that nobody is left to read.
TEST_F(Program, ATraceIntoAPipeWhoseReaderHasGoneEndsBySigpipeQuietly) {
    const auto run = Start(
        {"--port", "emulated", "--trace", "/dev/stdout", "read", "0", "64", "-o", "/dev/null"},
        Stdout::ReaderGone);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGPIPE)
        << "status " << run.status << " " << run.err;
    EXPECT_EQ(run.err, "");
}

// --- a trace whose reader never reads -------------------------------------------

class NeverReadTrace : public Program, public ::testing::WithParamInterface<int> {};

// --trace into a FIFO whose reader never reads: once the FIFO is full (the
// trace of the read is far longer), the signal still ends the program, by
// the signal; the temporary file is gone, the named one of a file system
// without unnamed temporary files too, the target is as it was, and
// standard error says that the trace was not written.
TEST_P(NeverReadTrace, CannotKeepASignalFromEndingTheProgram) {
    const int signal = GetParam();
    const auto target = folder_ / "block.bin";
    const auto fifo = beside_ / "trace.fifo";
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary file" : "unnamed temporary file");
        std::ofstream(target, std::ios::trunc) << "previous";
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
        ASSERT_GT(capacity, 0);
        bool full = false, ended = false;
        std::vector<std::string> namesMeanwhile;
        const auto run = Start(
            {"--port", "emulated", "--trace", fifo.string(), "read", "0", "4096", "-o",
             target.string()},
            Stdout::Pipe,
            [&](pid_t pid) {
                for (int i = 0; i < 60000 && !full; ++i) {
                    int queued = 0;
                    full = ::ioctl(reader, FIONREAD, &queued) == 0 && queued == capacity;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                namesMeanwhile = Names();
                ::kill(pid, signal);
                ended = test::EndsWithin(pid, std::chrono::seconds(60));
            },
            named ? RefuseUnnamedTemporaryFiles : std::function<void()>());
        ::close(reader);
        fs::remove(fifo);
        EXPECT_TRUE(full) << run.err;
        EXPECT_TRUE(ended) << "the signal did not end the program";
        EXPECT_EQ(namesMeanwhile.size(), named ? 2u : 1u) << "the temporary file while it ran";
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << "status " << run.status << " " << run.err;
        EXPECT_EQ(ReadFile(target), "previous");
        EXPECT_EQ(Names(), std::vector<std::string>{"block.bin"});
        EXPECT_NE(run.err.find(platform::TracePort::SignalGiveUpText(fifo.string())),
                  std::string::npos)
            << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, NeverReadTrace, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
} // namespace zembrit
