/*
 * Compares a file's byte runs with the unit's memory by giving the blockfile comparison a reader
 * that fetches through ReadBytes.
 */
#include "commands/compare.h"

#include "commands/fetch.h"

namespace zembrit::commands {

blockfile::Comparison CompareWithUnit(platform::Machine& machine, const blockfile::ByteRuns& file) {
    return blockfile::CompareWithUnit(file,
                                      [&machine](std::uint16_t address, std::uint16_t length) {
                                          // Each call makes its own TRemote64 and resets it first.
                                          return ReadBytes(machine, address, length);
                                      });
}

} // namespace zembrit::commands
