// A command of the tool that decides its own exit status: it runs on the
// installed port, prints results to `out` and reports to `err`.
#pragma once

#include <functional>
#include <ostream>

namespace zembrit::cli {

using StatusCommand = std::function<int(std::ostream& out, std::ostream& err)>;

} // namespace zembrit::cli
