#include "ui/grid/cell_text_conversion.h"

#include "memblock/cell_format.h"
#include "platform/hex_text.h"
#include "ui/grid/ansi_charset.h"

#include <array>

namespace zembrit::ui {
namespace {

// The characters of the hex grid's cells: the hex digits and the '*' of the
// placeholder for a cell without a byte.
constexpr std::array<char, kHexDigits.size() + 1> kPairCharacters = [] {
    std::array<char, kHexDigits.size() + 1> characters{};
    for (size_t i = 0; i < kHexDigits.size(); ++i) {
        characters[i] = kHexDigits[i];
    }
    characters[kHexDigits.size()] = NoByteText[0];
    return characters;
}();
// The order of this alphabet fixes the pair positions, both when the table is filled and when it
// is read.
constexpr std::string_view kPairAlphabet(kPairCharacters.data(), kPairCharacters.size());
constexpr size_t kPairs = kPairAlphabet.size() * kPairAlphabet.size();

// The characters of the cached texts. They live as long as the program, so
// the cached QStrings refer to them without owning them: copying such a
// QString touches no reference count.
struct CachedCharacters {
    char16_t single[256];
    char16_t pairs[kPairs][2];
    // Position of each byte in kPairAlphabet, or -1 for a byte that forms no cached pair.
    int pairSlot[256];

    constexpr CachedCharacters() : single{}, pairs{}, pairSlot{} {
        for (int code = 0; code < 256; ++code) {
            single[code] = window::kWindows1252[static_cast<size_t>(code)];
            pairSlot[code] = -1;
        }
        for (size_t i = 0; i < kPairAlphabet.size(); ++i) {
            pairSlot[static_cast<unsigned char>(kPairAlphabet[i])] = static_cast<int>(i);
        }
        for (size_t first = 0; first < kPairAlphabet.size(); ++first) {
            for (size_t second = 0; second < kPairAlphabet.size(); ++second) {
                pairs[first * kPairAlphabet.size() + second][0] =
                    static_cast<char16_t>(kPairAlphabet[first]);
                pairs[first * kPairAlphabet.size() + second][1] =
                    static_cast<char16_t>(kPairAlphabet[second]);
            }
        }
    }
};

// Must outlive every string handed out, since copies of the cached QStrings still point here.
constexpr CachedCharacters kCharacters;

struct TextCache {
    std::array<QString, 256> single;
    std::array<QString, kPairs> pairs;

    TextCache() {
        for (size_t code = 0; code < single.size(); ++code) {
            // fromRawData copies no characters; the cast relies on QChar having the layout of one
            // char16_t.
            single[code] =
                QString::fromRawData(reinterpret_cast<const QChar*>(&kCharacters.single[code]), 1);
        }
        for (size_t pair = 0; pair < pairs.size(); ++pair) {
            pairs[pair] =
                QString::fromRawData(reinterpret_cast<const QChar*>(kCharacters.pairs[pair]), 2);
        }
    }
};

const TextCache& Cache() {
    static const TextCache cache;
    return cache;
}

} // namespace

QString CellTextFromBytes(std::string_view bytes) {
    const TextCache& cache = Cache();
    if (bytes.size() == 1) {
        // The cast to unsigned char matters where char is signed: byte 0x80 would otherwise be a
        // negative index.
        return cache.single[static_cast<unsigned char>(bytes[0])];
    }
    if (bytes.size() == 2) {
        const int first = kCharacters.pairSlot[static_cast<unsigned char>(bytes[0])];
        const int second = kCharacters.pairSlot[static_cast<unsigned char>(bytes[1])];
        if (first >= 0 && second >= 0) {
            return cache.pairs[static_cast<size_t>(first) * kPairAlphabet.size() +
                               static_cast<size_t>(second)];
        }
    }
    // Takes the empty text, longer texts, and pairs with a character outside the alphabet.
    return AnsiToText(bytes);
}

// The loss is detectable by converting back: a character outside the set returns as '?', which is
// how TCellStore::SetText finds texts to keep whole.
std::string CellTextToBytes(const QString& text) {
    return AnsiFromText(text);
}

} // namespace zembrit::ui
