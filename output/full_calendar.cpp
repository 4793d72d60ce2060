#include "output/full_calendar.h"

#include <algorithm>
#include <vector>

#include "core/convert.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "output/print_run.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Page geometry in page units (nominal inches).
constexpr double SCALE_WIDTH = 10.61;
constexpr double SCALE_HEIGHT = 8.159722;
constexpr double LEFT = 0.25;
constexpr double GRID_WIDTH = 10.11;
constexpr double TITLE_TOP = 0.2, TITLE_BOTTOM = 0.7, TITLE_MIDDLE = 0.445;
constexpr double TITLE_FIT = 9.9;
constexpr double HEAD_TOP = 0.75, HEAD_BOTTOM = 1.0, HEAD_MIDDLE = 0.87;
constexpr double GRID_TOP = 1.05;
constexpr double GRID_HEIGHT = 6.75;
constexpr double NOTES_TOP = 7.865;
constexpr double DAY_BOX = 0.25;

struct Cell {
    double left, right, top, bottom;
    int row;
};

Cell CellOfDay(const WorkingState& s, int day, double w, double h)
{
    const int p = s.gFirstWeekday + day - 1;
    const int c = ((p % 7) + 7) % 7;
    const int r = p / 7;
    return {LEFT + c * w, LEFT + (c + 1) * w, GRID_TOP + r * h, GRID_TOP + (r + 1) * h, r};
}

void PrintCopy(WorkingState& s, Printer& p)
{
    DoEvents();
    SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
    p.SetScaleMode(SCALE_INCHES);
    p.SetScaleWidth(SCALE_WIDTH);
    p.SetScaleHeight(SCALE_HEIGHT);
    p.SetFillColor(COLOR_WHITE);
    p.SetFillStyle(FILL_SOLID);
    p.SetFontBold(false);
    p.SetFontItalic(false);

    const CalendarFontMode fm = ComputeCalendarFontMode(s);
    if (fm.mode == 2) WriteLog(s, "Using fontsize 6 for full calendar due to configuration");

    const double w = GRID_WIDTH / 7;
    const double h = GRID_HEIGHT / (s.gSixWeekMonth == 1 ? 6 : 5);
    const bool hideTimes = IsSetFlag(s.gCalendarHideTimeText);

    // Title in its white box.
    p.SetFontName(s.gCalendarFont);
    p.SetFontSize(12);
    p.Box(LEFT, TITLE_TOP, LEFT + GRID_WIDTH, TITLE_BOTTOM);
    p.SetFontSize(24);
    ShrinkToFit(p, s.gCalendarTitle, TITLE_FIT);
    PrintAt(p, LEFT + (GRID_WIDTH - p.TextWidth(s.gCalendarTitle)) / 2,
            TITLE_MIDDLE - p.TextHeight(s.gCalendarTitle) / 2, s.gCalendarTitle);

    // Weekday heads.
    p.SetFontSize(12);
    for (int wd = 0; wd <= 6; ++wd) {
        p.Box(LEFT + w * wd, HEAD_TOP, LEFT + w * (wd + 1), HEAD_BOTTOM);
        const std::string& name = s.gWeekdayName(wd);
        PrintAt(p, LEFT + w * (wd + 0.5) - p.TextWidth(name) / 2, HEAD_MIDDLE - p.TextHeight(name) / 2, name);
    }

    const int days = s.DaysInWorkingMonth();
    for (int d = 1; d <= days; ++d) {
        const Cell c = CellOfDay(s, d, w, h);
        const int wd = s.WeekdayOfDay(d);
        // The outline as joined strokes: nothing inside is painted.
        p.Line(c.left, c.top, c.right, c.top);
        p.LineTo(c.right, c.bottom);
        p.LineTo(c.left, c.bottom);
        p.LineTo(c.left, c.top);
        p.SetFontName(s.gCalendarFont);
        p.SetFontSize(12);
        p.SetFontBold(false);

        auto printMark = [&](const std::string& text, double inset) {
            p.SetFontSize(fm.cellSize);
            p.SetFontItalic(true);
            PrintAt(p, c.right - inset - p.TextWidth(text), c.bottom - 0.05 - p.TextHeight(text), text);
            p.SetFontItalic(false);
        };
        if (s.gHolidayFlag(d) == 1) printMark(s.gHolidayName(d), 0.09);
        if (s.gNotedDayFlag(d) == 1) printMark(s.gNotedDayText(d), 0.105);

        p.SetFontSize(fm.cellSize);
        const int shifts = s.gShiftCount(wd);
        double timeColumn = 0;
        if (!hideTimes)
            for (int sh = 1; sh <= shifts; ++sh) timeColumn = std::max(timeColumn, p.TextWidth(s.gShiftText(wd, sh)));
        timeColumn += p.TextWidth(" ");
        double offset = 0;
        p.SetFillStyle(FILL_TRANSPARENT);

        for (int sh = 1; sh <= shifts; ++sh) {
            const std::string timeText = hideTimes ? std::string() : s.gShiftText(wd, sh);
            p.SetFontSize(fm.cellSize);
            std::vector<std::string> names;
            for (int slot = 0; slot <= s.gShiftStaff(wd, sh); ++slot)
                names.push_back(modGetDesiredName(s, s.gSchedule(d, sh, slot)));
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < names.size(); i += static_cast<std::size_t>(fm.namesPerLine)) {
                std::string line = names[i];
                if (fm.namesPerLine == 2 && i + 1 < names.size()) line += " / " + names[i + 1];
                lines.push_back(line);
            }
            const double inside = fm.insideAdvance > 0 ? fm.insideAdvance : p.FontSize() / 72;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const double y = GRID_TOP + 0.05 + 0.0005 + c.row * h + offset;
                if (i == 0) PrintAt(p, c.left + 0.03 + timeColumn - p.TextWidth(timeText), y, timeText);
                PrintAt(p, c.left + 0.1 + timeColumn, y, lines[i]);
                offset += i + 1 < lines.size() ? inside : fm.afterShift;
            }
        }
    }

    // Notes.
    p.SetFontSize(10);
    ShrinkToFit(p, s.gCalendarNotes, GRID_WIDTH);
    PrintAt(p, LEFT + (GRID_WIDTH - p.TextWidth(s.gCalendarNotes)) / 2, NOTES_TOP, s.gCalendarNotes);

    // Day numbers last, each in a white box over whatever ran into its corner.
    p.SetFillColor(COLOR_WHITE);
    p.SetFillStyle(FILL_SOLID);
    for (int d = 1; d <= days; ++d) {
        const Cell c = CellOfDay(s, d, w, h);
        p.Box(c.right - DAY_BOX, c.top, c.right, c.top + DAY_BOX);
        p.SetFontName(s.gCalendarFont);
        p.SetFontSize(12);
        const std::string number = std::to_string(d);
        PrintAt(p, c.right - DAY_BOX / 2 - p.TextWidth(number) / 2,
                c.top - 0.005 + (DAY_BOX - p.TextHeight(number)) / 2, number);
    }
    p.SetFillColor(COLOR_WHITE);
    p.SetFillStyle(FILL_TRANSPARENT);
    p.EndDoc();
}

}  // namespace

int CalendarLoad(const WorkingState& s)
{
    int most = 0;
    for (int wd = 0; wd <= 6; ++wd) {
        int agents = 0;
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh) agents += s.gShiftStaff(wd, sh) + 1;
        most = std::max(most, agents);
    }
    return most;
}

int CalendarMostShifts(const WorkingState& s)
{
    int most = 0;
    for (int wd = 0; wd <= 6; ++wd) most = std::max(most, s.gShiftCount(wd));
    return most;
}

CalendarFontMode ComputeCalendarFontMode(const WorkingState& s)
{
    const int l = CalendarLoad(s);
    const int shifts = CalendarMostShifts(s);
    const double generous = s.gSixWeekMonth == 1 ? 7.0 / 32 : 5.0 / 16;
    CalendarFontMode m;
    if (l > 8) m = {2, 6, 2, 8.0 / 72, 8.0 / 72};
    if (l <= 8) m = {1, 9, 1, 8.0 / 72, 10.0 / 72};
    if (l + shifts - 1 <= 8) m = {0, 9, 1, 0, generous};
    if (l + shifts + 1 <= 8 && IsSetFlag(s.gCalendarHideTimeText)) m = {-1, 11, 1, 0, generous};
    return m;
}

std::string modGetDesiredName(const WorkingState& s, const std::string& cell)
{
    if (!IsSetFlag(s.gCalendarUseFirstName)) return cell;
    for (int a = 1; a <= s.gAgentCount; ++a)
        if (s.gAgentDisplayName(a) == cell) return s.gAgentFirstDisplayName(a);
    return {};
}

void PrintFullCalendar(WorkingState& s, Printer& p)
{
    WriteLog(s, "Printing the full calendar");
    Hub().ShowStatus("Printing the full calendar . . .");
    const ReportCopiesResult copies = ReportCopies(s.gCalendarCopies);
    if (copies.capped)
        WriteLog(s, "Calendar Copies asks for more than " + std::to_string(MAX_REPORT_COPIES) + " copies; printing " +
                        std::to_string(MAX_REPORT_COPIES));
    p.SetDocumentName("Full calendar");
    for (int copy = 1; copy <= copies.copies; ++copy) PrintCopy(s, p);
    p.EndDoc();
}

}  // namespace kesta
