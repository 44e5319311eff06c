// The time stamp in front of what a watch prints.
#pragma once

#include <string>

namespace zembrit::cli {

// The local time of day to the millisecond: "HH:MM:SS.mmm".
std::string TimeStamp();

} // namespace zembrit::cli
