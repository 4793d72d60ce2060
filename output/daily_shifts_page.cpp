#include "output/daily_shifts_page.h"

#include <algorithm>
#include <string>

#include "core/hub_run.h"
#include "core/log.h"
#include "platform/services.h"

namespace kesta {

namespace {

constexpr double SCALE_WIDTH = 8.159722;
constexpr double SCALE_HEIGHT = 10.58681;
constexpr double FRAME_LEFT = 0.8, FRAME_TOP = 1.0;
constexpr double FIRST_ROW_TOP = 1.2;
constexpr double ROW_GAP = 0.2;
constexpr double FRAME_MARGIN_RIGHT = 0.3, FRAME_MARGIN_BOTTOM = 0.2;
constexpr double TITLE_TOP = 0.8, TITLE_BOTTOM = 0.95;  // the box's top is TITLE_TOP less a line
constexpr double TITLE_SMALLEST_START = 8, TITLE_LARGEST = 22;
constexpr double BODY_POINTS = 12;

struct Column {
    int weekday;
    const char* heading;
    double headingX, lineX;
};

// The headings are fixed texts; only Wednesday's column sets the frame's width.
constexpr Column FIRST_ROW[] = {{0, "Sunday Shifts", 1.1, 1.3},
                                {1, "Monday Shifts", 2.6, 2.8},
                                {2, "Tuesday Shifts", 4.1, 4.3},
                                {3, "Wednesday Shifts", 5.6, 5.8}};
constexpr Column SECOND_ROW[] = {
    {4, "Thursday Shifts", 1.1, 1.3}, {5, "Friday Shifts", 2.6, 2.8}, {6, "Saturday Shifts", 4.1, 4.3}};
constexpr int MEASURED_WEEKDAY = 3;

// Prints one weekday's column at `top`; returns where the column ended.
double PrintColumn(const WorkingState& s, Printer& p, const Column& c, double top, double& maxX)
{
    const bool measures = c.weekday == MEASURED_WEEKDAY;
    const auto measure = [&] {
        if (measures) maxX = std::max(maxX, p.CurrentX());
    };
    p.SetCurrentX(c.headingX);
    p.SetCurrentY(top);
    p.SetFontBold(true);
    p.Print(c.heading, false);
    measure();
    p.Print("");
    p.SetFontBold(false);
    for (int sh = 1; sh <= s.gShiftCount(c.weekday); ++sh) {
        p.SetCurrentX(c.lineX);
        p.Print(s.gShiftText(c.weekday, sh), false);
        const int staff = s.gShiftStaff(c.weekday, sh);
        if (staff > 0) p.Print(" (x" + std::to_string(staff + 1) + ")", false);
        measure();
        p.Print("");
    }
    return p.CurrentY();
}

// The page: its columns in two rows, their frame and the title above it.
void DrawPage(const WorkingState& s, Printer& p)
{
    p.SetDocumentName("Daily shifts and times");
    SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
    p.SetScaleWidth(SCALE_WIDTH);
    p.SetScaleHeight(SCALE_HEIGHT);
    p.SetFontSize(BODY_POINTS);
    p.SetFontBold(false);
    p.SetFontItalic(false);
    p.SetFontName(s.gCalendarFont);
    p.SetFontSize(BODY_POINTS);

    double maxX = 0;
    double firstRowBottom = 0;
    for (const Column& c : FIRST_ROW)
        firstRowBottom = std::max(firstRowBottom, PrintColumn(s, p, c, FIRST_ROW_TOP, maxX));
    const double secondRowTop = firstRowBottom + ROW_GAP;
    double secondRowBottom = 0;
    for (const Column& c : SECOND_ROW)
        secondRowBottom = std::max(secondRowBottom, PrintColumn(s, p, c, secondRowTop, maxX));

    const double right = maxX + FRAME_MARGIN_RIGHT;
    p.Box(FRAME_LEFT, FRAME_TOP, right, secondRowBottom + FRAME_MARGIN_BOTTOM);

    // The title grows from 9 points until it is as wide as the frame less an
    // inch, and no further than 22.
    const std::string title = s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear) + " Kesta Time";
    p.SetFontBold(true);
    p.SetFontSize(TITLE_SMALLEST_START);
    do {
        if (p.FontSize() >= TITLE_LARGEST) break;
        p.SetFontSize(p.FontSize() + 1);
    } while (p.TextWidth(title) < maxX - 1);
    const double h = p.TextHeight(title);
    const double titleTop = TITLE_TOP - h;
    p.Box(FRAME_LEFT, titleTop, right, TITLE_BOTTOM);
    PrintAt(p, (FRAME_LEFT + right - p.TextWidth(title)) / 2, (titleTop + TITLE_BOTTOM) / 2 - h / 2, title);
    p.EndDoc();
}

}  // namespace

void PrintDailyShiftsPage(const WorkingState& s, Printer& p, const std::function<void(bool enabled)>& enableWindow)
{
    WriteLog(s, "Printing daily shifts and times");
    DoEvents();
    const int orientation = p.Orientation();
    WindowRun run(enableWindow);

    // A page that runs out of memory is told as not printed, and the
    // overview goes on.
    DrawReport(p, [&] { DrawPage(s, p); });

    SetPrinterOrientation(p, orientation);
    run.End();
    // The overview shows itself usable again before anything else runs.
    DoEvents();
}

}  // namespace kesta
