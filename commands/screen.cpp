#include "commands/screen.h"

#include "remote/remote64.h"

namespace zembrit::commands {

void Print(const PrintSources& sources) {
    const auto remote = TRemote64::Create();
    remote->Reset();
    const std::uint8_t y = sources.y();
    const std::uint8_t x = sources.x();
    const std::string text = sources.text();
    remote->PrintAt(text, x, y);
}

void Print(std::string_view text, std::uint8_t x, std::uint8_t y) {
    TRemote64::CheckTextLength(text);
    Print({Given(y), Given(x), Given(std::string(text))});
}

void Fill(const ValueSource<std::uint8_t>& character) {
    const auto remote = TRemote64::Create();
    std::string text;
    text.reserve(FillLength);
    for (std::size_t i = 0; i < FillLength; ++i) {
        text.push_back(static_cast<char>(character()));
    }
    remote->Reset();
    remote->PrintAt(text, 0, 0);
}

void Fill(std::uint8_t character) {
    Fill(Given(character));
}

} // namespace zembrit::commands
