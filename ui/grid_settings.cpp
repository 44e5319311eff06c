#include "ui/grid_settings.h"

#include "ui/grid/string_grid.h"

#include <QVariant>

namespace zembrit::ui {

namespace {

template <typename Value, typename Setter>
void ApplyIfPresent(TStringGrid& grid, const char* name, Setter set) {
    const QVariant value = grid.property(name);
    if (value.isValid()) {
        set(value.value<Value>());
    }
}

} // namespace

void ApplyGridSettings(TStringGrid& grid) {
    ApplyIfPresent<int>(grid, "ColCount", [&](int v) { grid.SetColCount(v); });
    ApplyIfPresent<int>(grid, "RowCount", [&](int v) { grid.SetRowCount(v); });
    ApplyIfPresent<int>(grid, "FixedCols", [&](int v) { grid.SetFixedCols(v); });
    ApplyIfPresent<int>(grid, "FixedRows", [&](int v) { grid.SetFixedRows(v); });
    ApplyIfPresent<int>(grid, "DefaultColWidth", [&](int v) { grid.SetDefaultColWidth(v); });
    ApplyIfPresent<int>(grid, "DefaultRowHeight", [&](int v) { grid.SetDefaultRowHeight(v); });
    ApplyIfPresent<bool>(grid, "TabMovesToNextCell",
                         [&](bool v) { grid.SetTabMovesToNextCell(v); });
    ApplyIfPresent<bool>(grid, "Editable", [&](bool v) { grid.SetEditable(v); });
}

} // namespace zembrit::ui
