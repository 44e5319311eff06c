// The cases of a table test: a TEST_P over a list of structs that each have
// a `name`. Each case is printed by its name where a check fails, and each
// test is named after its case (and so is its own CTest entry):
//
//     struct ReadCase { const char* name; ... };
//     using zembrit::test::PrintTo; // in the namespace of ReadCase
//     INSTANTIATE_TEST_SUITE_P(Reads, ReadTest, ::testing::Values(...),
//                              zembrit::test::CaseName{});
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace zembrit::test {

template <typename Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string>;
};

// The name of a case's test.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// Prints a case as its name. GoogleTest finds it by the case's namespace,
// which takes it in with a using-declaration.
template <NamedCase Case> void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace zembrit::test
