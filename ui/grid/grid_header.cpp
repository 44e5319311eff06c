#include "ui/grid/grid_header.h"

namespace zembrit::ui {

TGridHeader::TGridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {}

QSize TGridHeader::sizeHint() const {
    // The grid fixes the header's height (horizontal) or width (vertical);
    // along the sections the view never asks for a hint.
    return {minimumWidth(), minimumHeight()};
}

} // namespace zembrit::ui
