// The base of every exception the program raises: it carries a message text,
// which the window shows in its error box and the command-line tool prints.
#pragma once

#include <exception>
#include <string>

namespace zembrit {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A port that the process may not use (no permission, no such device).
class EPortAccess : public Exception {
public:
    using Exception::Exception;
};

} // namespace zembrit
