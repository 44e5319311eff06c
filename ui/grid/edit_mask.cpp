/*
 * Walks the classic mask up to its first unescaped semicolon, emitting the Qt counterpart of each
 * character, then appends the blank taken from the third field. For example, "!99/99;1;_" becomes
 * "00/00;_".
 */
#include "ui/grid/edit_mask.h"

namespace zembrit::ui {
namespace {

bool IsQtMaskMeta(QChar ch) {
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!\\;[]{}");
    return meta.contains(ch);
}

// A literal that Qt would read as a mask character needs a backslash: a literal 'A' is written
// "\A".
void AppendLiteral(QString& out, QChar ch) {
    if (IsQtMaskMeta(ch)) {
        out += QLatin1Char('\\');
    }
    out += ch;
}

} // namespace

QString TranslateEditMask(const QString& classicMask) {
    QString mask;
    qsizetype i = 0;
    for (; i < classicMask.size(); ++i) {
        const QChar ch = classicMask[i];
        if (ch == QLatin1Char(';')) {
            break;
        }
        switch (ch.unicode()) {
        case '\\':
            // Taking the next character here keeps an escaped semicolon from ending the mask; a
            // backslash at the very end is dropped.
            if (i + 1 < classicMask.size()) {
                AppendLiteral(mask, classicMask[++i]);
            }
            break;
        case 'L':
        case 'l':
            mask += QLatin1Char('a');
            break;
        case 'A':
        case 'a':
            mask += QLatin1Char('n');
            break;
        case 'C':
        case 'c':
            mask += QLatin1Char('x');
            break;
        // Qt's '9' requires a digit while its '0' does not, so both map to '0'.
        case '0':
        case '9':
            mask += QLatin1Char('0');
            break;
        case '#':
            mask += QLatin1Char('#');
            break;
        case '>':
            mask += QLatin1Char('>');
            break;
        case '<':
            // "<>" must be consumed as a unit, or its '>' would switch to upper case.
            if (i + 1 < classicMask.size() && classicMask[i + 1] == QLatin1Char('>')) {
                mask += QLatin1Char('!');
                ++i;
            } else {
                mask += QLatin1Char('<');
            }
            break;
        case '_':
            mask += QLatin1Char(' ');
            break;
        case '!':
            break;
        default:
            AppendLiteral(mask, ch);
            break;
        }
    }
    if (mask.isEmpty()) {
        return {};
    }
    // The fields after the mask: save-literals (no meaning here), then the blank.
    QChar blank = QLatin1Char(' ');
    // For "00;1;_" the rest is "1;_", so the blank is '_'; with a missing or empty third field it
    // stays a space.
    const QString rest = classicMask.mid(i + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(';'));
    if (i < classicMask.size() && second >= 0 && second + 1 < rest.size()) {
        blank = rest[second + 1];
    }
    return mask + QLatin1Char(';') + blank;
}

} // namespace zembrit::ui
