// The fixed row or fixed column of a string grid: a QHeaderView whose size
// the grid sets (one row height, or the label column's width), so its size
// hint is that size and not a measure of its section texts. Qt measures up to
// 200 section texts for a header's size hint after every model reset, which
// costs more than the whole fill of a large grid.
#pragma once

#include <QHeaderView>

namespace zembrit::ui {

class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    TGridHeader(Qt::Orientation orientation, QWidget* parent);

    QSize sizeHint() const override;
};

} // namespace zembrit::ui
