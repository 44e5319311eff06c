// The bytes that differ at the same address between two blocks.
#include "blockfile/byte_changes.h"
#include "tests/blockfile/test_blocks.h"

#include <gtest/gtest.h>

namespace zembrit::blockfile {
namespace {

using test::Bytes;

// Compares two blocks, each with its own start address, and lists the addresses where both have a
// byte and the bytes differ. ChangedBytes takes the older block first, and the changes come out in
// rising address order. Bytes that one block alone covers are no change.
TEST(ByteChanges, OnlyAddressesBothBlocksCoverInAddressOrder) {
    struct Case {
        const char* name;
        std::uint32_t beforeAddress;
        std::string before;
        std::uint32_t afterAddress;
        std::string after;
        // Each change is an address, the byte before and the byte after. For "ABCD" at 0x100
        // against "XDEF" at 0x102 the common addresses are 0x102 and 0x103; C became X, D stayed
        // D, so one change is left.
        std::vector<ByteChange> changes;
    };
    const Case cases[] = {
        {"same span, two bytes changed",
         0x100,
         "ABCD",
         0x100,
         "AXCY",
         {{0x101, 'B', 'X'}, {0x103, 'D', 'Y'}}},
        {"same bytes: no change", 0x100, "ABCD", 0x100, "ABCD", {}},
        {"the new block starts later and reaches further",
         0x100,
         "ABCD",
         0x102,
         "XDEF",
         {{0x102, 'C', 'X'}}},
        {"the new block lies inside the old one",
         0x100,
         "ABCDEF",
         0x101,
         "BQ",
         {{0x102, 'C', 'Q'}}},
        {"no common address", 0x100, "AB", 0x102, "CD", {}},
        {"an empty block", 0x100, "", 0x100, "AB", {}},
        {"across 0xFFFF, addresses not reduced", 0xFFFF, "AB", 0x10000, "X", {{0x10000, 'B', 'X'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangedBytes(c.beforeAddress, Bytes(c.before), c.afterAddress, Bytes(c.after)),
                  c.changes);
    }
}

} // namespace
} // namespace zembrit::blockfile
