// The string grids' settings as the form gives them.
//
// The form holds each grid's column and row counts, fixed columns and rows,
// default sizes, Tab behaviour and editability as properties named after the
// grid's setters (ColCount, FixedCols, ...). ApplyGridSettings hands the ones
// present to the grid's own setters, counts before fixed counts. A setting of
// the wrong type (not an int for a count or size, not a bool for a switch) is
// a fault of the form: std::logic_error.
#pragma once

namespace zembrit::ui {

class TStringGrid;

void ApplyGridSettings(TStringGrid& grid);

} // namespace zembrit::ui
