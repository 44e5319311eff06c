#include "commands/compare.h"

#include "commands/fetch.h"

namespace zembrit::commands {

blockfile::Comparison CompareWithUnit(const blockfile::ByteRuns& file) {
    return blockfile::CompareWithUnit(file, ReadBytes);
}

} // namespace zembrit::commands
