/*
 * Converts between cell bytes and shown text as Latin-1, one character per byte. Texts of one
 * byte, and pairs drawn from a small alphabet, are looked up in tables built once; other texts get
 * a new string.
 */
#include "ui/grid/cell_text.h"

#include <QLatin1StringView>
#include <array>

namespace zembrit::ui {
namespace {

constexpr std::string_view kPairAlphabet = "0123456789ABCDEF*";

struct TextCache {
    std::array<QString, 256> single;
    std::array<QString, kPairAlphabet.size() * kPairAlphabet.size()> pairs;
    // Position of each byte in kPairAlphabet, or -1 for a byte outside it.
    std::array<int, 256> pairSlot{};

    TextCache() {
        for (int code = 0; code < 256; ++code) {
            single[code] = QString(QChar(char16_t(code)));
            pairSlot[code] = -1;
        }
        for (size_t i = 0; i < kPairAlphabet.size(); ++i) {
            pairSlot[static_cast<unsigned char>(kPairAlphabet[i])] = static_cast<int>(i);
        }
        for (size_t first = 0; first < kPairAlphabet.size(); ++first) {
            for (size_t second = 0; second < kPairAlphabet.size(); ++second) {
                const char text[2] = {kPairAlphabet[first], kPairAlphabet[second]};
                // Row-major order, 17 to a row: "4F" is at 4 * 17 + 15 = 83, and "**" at 288 is
                // the last.
                pairs[first * kPairAlphabet.size() + second] = QString(QLatin1StringView(text, 2));
            }
        }
    }
};

// The tables are built at the first call and shared by all later ones.
const TextCache& Cache() {
    static const TextCache cache;
    return cache;
}

} // namespace

QString CellTextFromBytes(std::string_view bytes) {
    const TextCache& cache = Cache();
    if (bytes.size() == 1) {
        return cache.single[static_cast<unsigned char>(bytes[0])];
    }
    if (bytes.size() == 2) {
        const int first = cache.pairSlot[static_cast<unsigned char>(bytes[0])];
        const int second = cache.pairSlot[static_cast<unsigned char>(bytes[1])];
        // Both bytes must be in the alphabet; "4f" fails on its lower-case letter and is built
        // below.
        if (first >= 0 && second >= 0) {
            return cache.pairs[static_cast<size_t>(first) * kPairAlphabet.size() +
                               static_cast<size_t>(second)];
        }
    }
    return QString(QLatin1StringView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string CellTextToBytes(const QString& text) {
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<size_t>(latin1.size()));
}

} // namespace zembrit::ui
