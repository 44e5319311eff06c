/*
 * Polls a block of the unit's memory and prints the bytes that differ from the last successful
 * read. Prepare turns the option texts into a WatchSettings before any port is opened and returns
 * a closure over it; the tool later calls that closure with the open machine, and Watch runs the
 * loop. Watch and Wait both look at the interrupt request, so Ctrl+C ends the loop between reads
 * or during a pause, and the summary is still printed.
 */
#include "cli/watch_command.h"

#include "app/exit_status.h"
#include "app/number_rule.h"
#include "blockfile/byte_changes.h"
#include "cli/interrupt.h"
#include "cli/number_arguments.h"
#include "cli/run_cli.h"
#include "cli/time_stamp.h"
#include "commands/fetch.h"
#include "memblock/cell_format.h"
#include "platform/machine.h"
#include "remote/errors.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace zembrit::cli {

namespace {

// How often a wait looks for Ctrl+C.
constexpr std::uint32_t kWaitSlice = 100;

struct WatchSettings {
    std::uint16_t address = 0;
    std::uint16_t length = 0;
    std::uint32_t interval = 0; // milliseconds
    std::optional<std::uint64_t> count;
    bool stopOnError = false;
};

// Waits `milliseconds` with the pause of `machine`, or less once Ctrl+C
// arrives.
void Wait(platform::Machine& machine, std::uint32_t milliseconds) {
    while (milliseconds > 0 && !ScopedInterrupt::Requested()) {
        // A pause of 250 ms runs as slices of 100, 100 and 50, so Ctrl+C is noticed after one
        // slice at the latest and not after the whole interval.
        const std::uint32_t slice = std::min(milliseconds, kWaitSlice);
        machine.Pause(slice);
        milliseconds -= slice;
    }
}

// Returns kExitSuccess unless a timed-out read meets stopOnError. Only EPortTimeout is handled
// here; any other exception leaves the loop without a summary.
int Watch(platform::Machine& machine, const WatchSettings& settings, std::ostream& out,
          std::ostream& err) {
    ScopedInterrupt interrupt;
    std::optional<std::vector<std::uint8_t>> previous;
    std::uint64_t reads = 0, failed = 0, changes = 0;
    int status = kExitSuccess;
    CellTextBuffer label, was, now;
    while (!ScopedInterrupt::Requested() && (!settings.count || reads < *settings.count)) {
        // The wait stands before each read but the first, so the first read starts at once and no
        // interval is spent after the last one.
        if (reads > 0) {
            Wait(machine, settings.interval);
            if (ScopedInterrupt::Requested()) {
                break;
            }
        }
        // Counted before the attempt, so failed reads use up the --count limit too.
        ++reads;
        try {
            auto bytes = commands::ReadBytes(machine, settings.address, settings.length);
            const std::string stamp = TimeStamp();
            if (!previous) {
                out << stamp << "  read " << bytes.size() << " bytes from "
                    << RowLabelText(settings.address, label) << '\n';
            } else {
                // Changes are counted per byte: two bytes that differ in one read add 2. A byte
                // that changes and returns between two good reads is not seen.
                for (const auto& change : blockfile::ChangedBytes(settings.address, *previous,
                                                                  settings.address, bytes)) {
                    out << stamp << "  " << RowLabelText(change.address, label) << "  was "
                        << HexByteText(change.before, was) << "  now "
                        << HexByteText(change.after, now) << '\n';
                    ++changes;
                }
            }
            out.flush();
            if (!out) {
                break; // standard output failed: the run ends with the write error
            }
            // Reached only after a good read has been compared and printed. A failed read skips
            // it, which keeps the last good bytes as the base of the next comparison.
            previous = std::move(bytes);
        } catch (const EPortTimeout& e) {
            ++failed;
            err << TimeStamp() << "  read failed: " << e.what() << std::endl;
            if (settings.stopOnError) {
                status = kExitExchangeFailed;
                break;
            }
        }
    }
    out << reads << (reads == 1 ? " read, " : " reads, ") << failed << " failed, " << changes
        << (changes == 1 ? " change\n" : " changes\n");
    return status;
}

class WatchCommand : public Command {
public:
    std::string Name() const override { return "watch"; }
    std::string Description() const override {
        return "Read LENGTH bytes from ADDRESS on again and again and print, with the time, the "
               "bytes that changed since the read before; Ctrl+C ends it";
    }

    void AddOptions(CLI::App& command) override {
        command.add_option("ADDRESS", address_, "Start address")->type_name("N")->required();
        command.add_option("LENGTH", length_, "Number of bytes")->type_name("N")->required();
        command
            .add_option("--interval", interval_,
                        "Wait SECONDS after each read (default 1; e.g. 0.25; 0 for none); each "
                        "read takes half a second of its own")
            ->type_name("SECONDS");
        command.add_option("--count", count_, "Stop after N reads (default: until Ctrl+C)")
            ->type_name("N");
        std::string stopOnError = "End at the first failed read, with exit status ";
        stopOnError += std::to_string(kExitExchangeFailed);
        stopOnError += " (default: report it and go on)";
        command.add_flag("--stop-on-error", stopOnError_, stopOnError);
    }

    PreparedRun Prepare(const CLI::App&, const CommandContext&) override {
        WatchSettings settings;
        settings.address = Low16(address_);
        settings.length = Low16(length_);
        settings.interval = SecondsToMilliseconds(interval_);
        if (!count_.empty()) {
            // An empty text means no limit, so a given 0 is refused below rather than taken as
            // endless.
            const std::int32_t count = CommandLineStrToInt(count_);
            if (count < 1) {
                throw CLI::ValidationError("--count", "must be at least 1");
            }
            settings.count = static_cast<std::uint64_t>(count);
        }
        settings.stopOnError = stopOnError_;
        // The settings are captured by value, so the run does not depend on this command object.
        // Taking a machine makes this the StatusCommand of PreparedRun, for which the tool opens
        // the port.
        return [settings](platform::Machine& machine, std::ostream& out, std::ostream& err) {
            return Watch(machine, settings, out, err);
        };
    }

private:
    std::string address_, length_, interval_ = "1", count_;
    bool stopOnError_ = false;
};

} // namespace

std::unique_ptr<Command> MakeWatchCommand() {
    return std::make_unique<WatchCommand>();
}

// Works on the digits as integers, with no floating point, so each accepted value converts
// exactly: "1.5" gives 1 * 1000 + 500 = 1500.
std::uint32_t SecondsToMilliseconds(const std::string& text) {
    const auto refuse = [&text] {
        return EConvertError("'" + text + "' is not a valid number of seconds");
    };
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Refuses an empty text, ".5", "1.", "-1" and "1.2345". A second point is caught as well,
    // since it lands in the fraction and is not a digit.
    if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 3 ||
        (point != std::string::npos && fraction.empty())) {
        throw refuse();
    }
    std::uint64_t milliseconds = 0;
    for (char c : whole) {
        milliseconds = milliseconds * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after every digit keeps the sum within 32 bits, so neither the next digit nor
        // the multiplication by 1000 can overflow 64 bits, however long the text is.
        if (milliseconds > 0xFFFFFFFF) {
            throw refuse();
        }
    }
    std::string thousandths = fraction;
    // Padding on the right gives the digits their place value: "25" becomes "250", so 0.25 is 250
    // ms and not 25, and no fraction becomes "000".
    thousandths.resize(3, '0');
    milliseconds = milliseconds * 1000 + std::stoul(thousandths);
    // The limit holds again in milliseconds: 4294967.295 just fits, 4294967.296 is refused.
    if (milliseconds > 0xFFFFFFFF) {
        throw refuse();
    }
    return static_cast<std::uint32_t>(milliseconds);
}

} // namespace zembrit::cli
