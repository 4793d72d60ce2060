#include "output/office_grid.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/hub_window.h"
#include "core/log.h"
#include "output/print_run.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Page geometry in page units (nominal inches).
constexpr double SCALE_WIDTH = 10.58681;
constexpr double SCALE_HEIGHT = 8.159722;
constexpr double LEFT = 0.25;
constexpr double RIGHT = 10.35;
constexpr double BAND = 10.11;  // the title's and the notes' band, from LEFT
constexpr double TITLE_TOP = 0.2, TITLE_BOTTOM = 0.7, TITLE_MIDDLE = 0.445;
constexpr double TITLE_FIT = 9.9;
constexpr double STRIP_TOP = 0.75, STRIP_BOTTOM = 0.95, STRIP_MIDDLE = 0.845;
constexpr double BODY_TOP = 1.0, BODY_BOTTOM = 7.8;
constexpr double NOTES_TOP = 7.85;
constexpr double LABEL_GAP = 0.1;     // between a row label and the day columns
constexpr double NAME_MARGIN = 0.45;  // the name column is the widest name and this
// The last column line lands on the right edge give or take rounding.
constexpr double EDGE_SLACK = 1e-9;

// A rectangle drawn as joined strokes: nothing inside is painted.
void Outline(Printer& p, double x1, double y1, double x2, double y2)
{
    p.Line(x1, y1, x2, y1);
    p.LineTo(x2, y2);
    p.LineTo(x1, y2);
    p.LineTo(x1, y1);
}

// The first agent whose display name each text is.
std::unordered_map<std::string, int> AgentsByDisplayName(const WorkingState& s)
{
    std::unordered_map<std::string, int> agents;
    for (int a = 1; a <= s.gAgentCount; ++a) agents.emplace(s.gAgentDisplayName(a), a);
    return agents;
}

void PrintCopy(WorkingState& s, Printer& p, const std::unordered_map<std::string, int>& agents)
{
    DoEvents();
    SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
    p.SetScaleWidth(SCALE_WIDTH);
    p.SetScaleHeight(SCALE_HEIGHT);
    p.SetFillStyle(FILL_TRANSPARENT);
    p.SetFontBold(false);
    p.SetFontItalic(false);

    const int n = s.gAgentCount;
    const int days = s.DaysInWorkingMonth();
    Outline(p, LEFT, BODY_TOP, RIGHT, BODY_BOTTOM);
    Outline(p, LEFT, TITLE_TOP, LEFT + BAND, TITLE_BOTTOM);

    p.SetFontName(s.gGridFont);
    p.SetFontSize(24);
    ShrinkToFit(p, s.gGridTitle, TITLE_FIT);
    PrintAt(p, (BAND - p.TextWidth(s.gGridTitle)) / 2 + LEFT, TITLE_MIDDLE - p.TextHeight(s.gGridTitle) / 2,
            s.gGridTitle);

    // Rows and columns are counted, not stepped by adding their size, so that
    // every loop ends whatever the sizes come to; without agents there are no
    // rows and the frame stays empty.
    const auto rowTop = [&](int i) { return BODY_TOP + (BODY_BOTTOM - BODY_TOP) * i / n; };
    for (int i = 1; i <= n; ++i) p.Line(LEFT, rowTop(i), RIGHT, rowTop(i));

    p.SetFontName(s.gGridFont);
    p.SetFontSize(OfficeGridNameSize(n));
    double widest = 0;
    for (int a = 1; a <= n; ++a)
        widest = std::max(widest, p.TextWidth(s.gAgentFirstName(a) + " " + s.gAgentLastName(a)));
    const double e = widest + NAME_MARGIN;
    const double c = (RIGHT - e) / days;
    const auto columnLeft = [&](int j) { return e + (RIGHT - e) * j / days; };

    for (int d = 1; d <= days; ++d) {
        const std::string number = std::to_string(d);
        PrintAt(p, e + c * (d - 0.5) - p.TextWidth(number) / 2, STRIP_MIDDLE - p.TextHeight(number) / 2, number);
    }
    Outline(p, e, STRIP_TOP, RIGHT, STRIP_BOTTOM);
    // A name column reaching the right edge leaves no day columns to draw.
    for (int j = 0; j <= days && columnLeft(j) <= RIGHT + EDGE_SLACK; ++j) {
        const double x = columnLeft(j);
        p.Line(x, BODY_TOP, x, BODY_BOTTOM);
        p.Line(x, STRIP_TOP, x, STRIP_BOTTOM);
    }

    for (int a = 1; a <= n; ++a) {
        const std::string label = s.gAgentLastName(a) + ", " + s.gAgentFirstName(a);
        const double middle = (rowTop(a - 1) + rowTop(a)) / 2;
        PrintAt(p, e - LABEL_GAP - p.TextWidth(label), middle - p.TextHeight(label) / 2, label);
    }

    p.SetFillColor(COLOR_GREY);
    p.SetFillStyle(FILL_SOLID);
    // Holidays included: agents kept on a holiday are sent to work that day by
    // the other reports and the mail, so the grid shows them as well.
    for (int d = 1; d <= days; ++d) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int slot = 0; slot <= s.gShiftStaff(wd, sh); ++slot) {
                const auto found = agents.find(s.gSchedule(d, sh, slot));
                if (found == agents.end()) continue;
                const int a = found->second;
                p.Box(columnLeft(d - 1), rowTop(a - 1), columnLeft(d), rowTop(a));
            }
    }

    p.SetFontSize(10);
    ShrinkToFit(p, s.gGridNotes, BAND);
    PrintAt(p, (BAND - p.TextWidth(s.gGridNotes)) / 2 + LEFT, NOTES_TOP, s.gGridNotes);
    p.EndDoc();
}

}  // namespace

double OfficeGridNameSize(int agents)
{
    return agents > 35 ? 300.0 / agents + 1.5 : 11;
}

void PrintOfficeGrid(WorkingState& s, Printer& p)
{
    WriteLog(s, "Printing the office grid");
    Hub().ShowStatus("Printing the office grid . . .");
    const ReportCopiesResult copies = ReportCopies(s.gGridCopies);
    if (copies.capped)
        WriteLog(s, "Office Grid Copies asks for more than " + std::to_string(MAX_REPORT_COPIES) +
                        " copies; printing " + std::to_string(MAX_REPORT_COPIES));
    p.SetDocumentName("Office grid");
    const auto agents = AgentsByDisplayName(s);
    for (int copy = 1; copy <= copies.copies; ++copy) PrintCopy(s, p, agents);
    p.SetFillStyle(FILL_TRANSPARENT);
}

}  // namespace kesta
