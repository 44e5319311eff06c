/*
 * Formats the current local time of day, taking seconds and milliseconds from a single clock
 * reading.
 */
#include "cli/time_stamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zembrit::cli {

std::string TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // "14:02:07.418" takes 12 characters and the terminating null, so 16 bytes are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace zembrit::cli
