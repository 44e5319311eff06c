// Where a command takes one of its values from.
//
// A command reads each value at a fixed step of its own, which decides the
// message a user sees when more than one thing is wrong. The window passes a
// source that reads its edit box at that step (and may raise EConvertError
// there); the command-line tool has read its values already and passes them
// with Given.
#pragma once

#include <functional>
#include <utility>

namespace zembrit::commands {

template <typename T> using ValueSource = std::function<T()>;

// A source that gives a value already at hand.
template <typename T> ValueSource<T> Given(T value) {
    return [value = std::move(value)] { return value; };
}

} // namespace zembrit::commands
