/*
 * Runs the print and fill commands against the remote unit. The overloads that take plain values
 * wrap them with Given and go through the ones that take sources, so the order of steps is kept in
 * one place.
 */
#include "commands/screen.h"

#include "remote/remote64.h"

#include <memory>

namespace zembrit::commands {

void Print(platform::Machine& machine, const PrintSources& sources) {
    const auto remote = std::make_unique<TRemote64>(machine);
    remote->Reset();
    const std::uint8_t y = sources.y();
    const std::uint8_t x = sources.x();
    const std::string text = sources.text();
    remote->PrintAt(text, x, y);
}

void Print(platform::Machine& machine, std::string_view text, std::uint8_t x, std::uint8_t y) {
    TRemote64::CheckTextLength(text);
    // The braces follow the field order of PrintSources, y before x, the reverse of this
    // overload's parameters.
    Print(machine, {Given(y), Given(x), Given(std::string(text))});
}

void Fill(platform::Machine& machine, const ValueSource<std::uint8_t>& character) {
    const auto remote = std::make_unique<TRemote64>(machine);
    std::string text;
    text.reserve(FillLength);
    for (std::size_t i = 0; i < FillLength; ++i) {
        text.push_back(static_cast<char>(character()));
    }
    remote->Reset();
    remote->PrintAt(text, 0, 0);
}

void Fill(platform::Machine& machine, std::uint8_t character) {
    Fill(machine, Given(character));
}

} // namespace zembrit::commands
