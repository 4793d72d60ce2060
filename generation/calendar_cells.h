// What the calendar view shows in the cell of one day, and how it fits.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// The calendar cell index (0..36) of day d of the working month.
inline int CalendarCellOfDay(const WorkingState& s, int day)
{
    return s.gFirstWeekday + day - 1;
}

// The day shown in calendar cell c (may lie outside the month).
inline int CalendarDayOfCell(const WorkingState& s, int cell)
{
    return cell - s.gFirstWeekday + 1;
}

// The parts of a day's cell.
struct CellContent {
    // Per shift of the day, its slots: two names of a line joined by "/".
    std::vector<std::string> nameLines;
    // Empty lines that put the holiday's name or the note on the sixth line.
    int padding = 0;
    // The holiday's name (then there are no names, unless agents were kept
    // on the holiday) or the noted day's text.
    std::string text;
    bool hasText = false;
};
CellContent CalendarCellContent(const WorkingState& s, int day);

// The text of day d's cell, lines separated by a single CR:
//  - a holiday: five CR and the holiday's name, nothing else; a holiday whose
//    slots still hold agents shows them as any day does, and the holiday's
//    name in place of a note;
//  - else, per shift of the day, its slots: two names of a line joined by "/",
//    each shift ending with a line break; then a noted day's text on the sixth
//    line (or right after the names when they already fill five lines).
std::string CalendarCellText(const WorkingState& s, int day);

// The whole text without the empty lines that only push the holiday's name or
// the note down, lines separated by "\n": the cell's tool tip.
std::string CalendarCellToolTip(const CellContent& content);

// ---- Fitting a cell's text into its box ----

// The cell's font sizes in points, largest first: the design's 8.25 down to
// the floor below which text is no longer comfortably read on screen.
inline constexpr double CELL_FONT_POINTS = 8.25;
inline constexpr double CELL_FONT_FLOOR_POINTS = 6;
const std::vector<double>& CellFontSizes();

inline constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

struct CellBox {
    int width = 0;           // pixels a line may take
    int firstLineWidth = 0;  // the first line shares its row with the day's number
    int height = 0;
};

struct CellMeasure {
    std::function<int(std::string_view text, double points)> width;
    std::function<int(double points)> lineHeight;
};

struct CellLayout {
    double points = CELL_FONT_POINTS;
    std::vector<std::string> lines;
    bool cut = false;  // some text did not fit: the last line ends with an ellipsis
    bool operator==(const CellLayout&) const = default;
};

// Lays the cell out: the lines as given when they fit at the design size;
// else without the empty lines before the holiday's name or the note; else in
// ever smaller fonts down to the floor; else at the floor with what fits and
// an ellipsis. Lines break only after a "/" between names and at the blanks
// of the holiday's name or the note, never inside a name; a name wider than
// the cell even at the floor is cut with an ellipsis.
CellLayout LayOutCell(const CellContent& content, const CellBox& box, const CellMeasure& measure);

}  // namespace kesta
