// Counts the paint events of the Qt widgets it is installed on as an event
// filter, so that a timing program can tell that a step painted them.
#pragma once

#include <QEvent>
#include <QObject>

namespace zembrit::bench {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace zembrit::bench
