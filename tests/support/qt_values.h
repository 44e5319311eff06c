// Qt values that the window's Qt tests share: a QString printed readably in
// a failed check, and a light and a dark palette with every colour that the
// window's painting takes from a palette (panels, grids, marks).
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <ostream>

// GoogleTest finds it by QString's namespace, the global one.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zembrit::test {

// Black text on white, a blue highlight and a magenta link colour.
inline QPalette LightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    palette.setColor(QPalette::LinkVisited, QColor(0xFF, 0x00, 0xFF));
    return palette;
}

// Light text on dark grey, with the bevel colours of a dark theme.
inline QPalette DarkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Light, QColor(0x60, 0x60, 0x60));
    palette.setColor(QPalette::Midlight, QColor(0x4A, 0x4A, 0x4A));
    palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    palette.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::LinkVisited, QColor(0xA0, 0x70, 0xE0));
    return palette;
}

} // namespace zembrit::test
