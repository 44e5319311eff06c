/*
 * Copies a grid's named Qt properties into its setters, one after the other, through one checking
 * helper. An absent property leaves the grid's own value alone. A wrong type throws at that
 * setting, so those before it have already been applied and those after it have not.
 */
#include "ui/grid_settings.h"

#include "ui/grid/string_grid.h"

#include <QVariant>

#include <stdexcept>
#include <string>

namespace zembrit::ui {

namespace {

// A setting the form gives with a value of another type (a misspelt value,
// a text where a number belongs) would otherwise arrive as 0 or false.
template <typename Value, typename Setter>
void ApplyIfPresent(TStringGrid& grid, const char* name, Setter set) {
    // QObject::property gives an invalid QVariant for a name the object does not have.
    const QVariant value = grid.property(name);
    if (!value.isValid()) {
        return;
    }
    // The types must match exactly, with no conversion tried: a ColCount given as the text "12"
    // throws, although QVariant could turn it into 12.
    if (value.metaType() != QMetaType::fromType<Value>()) {
        throw std::logic_error("The form gives grid " + grid.objectName().toStdString() + " " +
                               name + " as " + value.typeName() + ", not as " +
                               QMetaType::fromType<Value>().name());
    }
    set(value.value<Value>());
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
