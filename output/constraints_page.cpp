#include "output/constraints_page.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub_run.h"
#include "core/log.h"

namespace kesta {

namespace {

constexpr double SCALE_WIDTH = 8.159722;
constexpr double SCALE_HEIGHT = 10.58681;
constexpr double TEXT_LEFT = 1.0, TEXT_TOP = 1.2;
constexpr double FRAME_LEFT = 0.8, FRAME_TOP = 1.0;
constexpr double FRAME_MARGIN = 0.2;  // around the text, left and right
// Kept between the frame's right line and the page's right edge.
constexpr double PAGE_EDGE = 0.05;
// The widest a line may be for the frame around it to stay on the page.
constexpr double TEXT_ROOM = SCALE_WIDTH - PAGE_EDGE - FRAME_MARGIN - TEXT_LEFT;
constexpr double BLOCK_HEIGHT = 10;
constexpr double BODY_POINTS = 12;
constexpr double TITLE_LARGEST = 36;
constexpr double TITLE_TOP = 0.82, TITLE_BOTTOM = 0.95;  // the box's top is TITLE_TOP less a line
constexpr double TITLE_TEXT_TOP = 0.885;                 // centres the title in its box

const char* const HEADINGS[CONSTRAINT_LIST_COUNT] = {"Vacation Days", "Shift Restrictions", "Holidays", "Noted Days"};

// The lines the block takes: heading, items and an empty line per list
// that has items, and the closing empty line.
int BlockLines(const ConstraintLists& shown)
{
    int lines = 1;
    for (const auto& list : shown)
        if (!list.empty()) lines += static_cast<int>(list.size()) + 2;
    return lines;
}

// The widest line of the block at the printer's size, the headings in bold.
double WidestLine(Printer& p, const ConstraintLists& shown)
{
    double widest = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].empty()) continue;
        p.SetFontBold(true);
        widest = std::max(widest, p.TextWidth(HEADINGS[i]));
        p.SetFontBold(false);
        for (const std::string& item : shown[i]) widest = std::max(widest, p.TextWidth(item));
    }
    return widest;
}

// One line of the block at the text's left edge; the widest line so far
// grows. A line wider than the page has room for, even at the smallest size,
// goes on as many lines as its words take there, each under its indent.
void PrintLine(Printer& p, const std::string& text, double& widest)
{
    std::vector<std::string> lines{text};
    if (p.TextWidth(text) > TEXT_ROOM) {
        std::size_t words = std::min(text.find_first_not_of(' '), text.size());
        if (p.TextWidth(text.substr(0, words)) > TEXT_ROOM / 2) words = 0;  // an indent too wide to keep
        const std::string indent = text.substr(0, words);
        lines = WrapWords(p, std::string_view(text).substr(words), TEXT_ROOM - p.TextWidth(indent));
        if (lines.empty()) lines.emplace_back();
        for (std::string& line : lines) line.insert(0, indent);
    }
    for (const std::string& line : lines) {
        p.SetCurrentX(TEXT_LEFT);
        p.Print(line);
        widest = std::max(widest, p.TextWidth(line));
    }
}

void DrawPage(const WorkingState& s, Printer& p, const ConstraintLists& shown)
{
    p.SetDocumentName("All constraints");
    SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
    p.SetScaleHeight(SCALE_HEIGHT);
    p.SetScaleWidth(SCALE_WIDTH);
    p.SetFontSize(BODY_POINTS);
    p.SetFontName(s.gCalendarFont);
    p.SetFontSize(BODY_POINTS);
    p.SetFillStyle(FILL_TRANSPARENT);
    p.SetFontBold(false);
    p.SetFontItalic(false);

    // The block gets smaller a point at a time while it is taller than its
    // room or a line is wider than the page has room for, down to the
    // smallest size. A printer that measures nothing ends the fitting at once.
    const int lines = BlockLines(shown);
    while ((lines * p.TextHeight("M") > BLOCK_HEIGHT || WidestLine(p, shown) > TEXT_ROOM) &&
           p.FontSize() - 1 >= CONSTRAINTS_PAGE_MIN_POINTS)
        p.SetFontSize(p.FontSize() - 1);

    p.SetCurrentX(TEXT_LEFT);
    p.SetCurrentY(TEXT_TOP);
    double widest = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].empty()) continue;
        p.SetFontBold(true);
        PrintLine(p, HEADINGS[i], widest);
        p.SetFontBold(false);
        for (const std::string& item : shown[i]) PrintLine(p, item, widest);
        p.Print("");
    }
    p.Print("");

    if (widest > 0) {
        const std::string title = s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear);
        const double right = widest + TEXT_LEFT + FRAME_MARGIN;
        // The frame's foot is the top of the closing empty line.
        p.Box(FRAME_LEFT, FRAME_TOP, right, p.CurrentY() - p.TextHeight(title));

        // The title grows from one point above the body until it is as wide
        // as the widest line, and no further than 36 points.
        p.SetFontBold(true);
        do {
            if (p.FontSize() >= TITLE_LARGEST) break;
            p.SetFontSize(p.FontSize() + 1);
        } while (p.TextWidth(title) < widest);
        const double h = p.TextHeight(title);
        p.Box(FRAME_LEFT, TITLE_TOP - h, right, TITLE_BOTTOM);
        PrintAt(p, (FRAME_LEFT + right - p.TextWidth(title)) / 2, TITLE_TEXT_TOP - h, title);
    }
    p.EndDoc();
}

}  // namespace

void PrintConstraintsPage(const WorkingState& s, Printer& p, const ConstraintLists& shown,
                          const std::function<void(bool enabled)>& enableWindow)
{
    WriteLog(s, "Printing all constraints");
    const int orientation = p.Orientation();
    WindowRun run(enableWindow);

    // With every list empty the page would hold nothing but an empty line:
    // no page is printed at all.
    const bool anything = std::any_of(shown.begin(), shown.end(), [](const auto& list) { return !list.empty(); });
    // A page that runs out of memory is told as not printed, and the
    // editor goes on.
    if (anything) DrawReport(p, [&] { DrawPage(s, p, shown); });

    SetPrinterOrientation(p, orientation);
}

}  // namespace kesta
