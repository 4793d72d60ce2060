#include "output/tearsheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/convert.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Page geometry in page units (nominal inches).
constexpr double SCALE_WIDTH = 8.159722;
constexpr double SCALE_HEIGHT = 10.58681;
constexpr double AREA_WIDTH = 8;
constexpr double AREA_TOP = 0.2;
// The blocks' area ends at the bottom of the drawing area: 10.5 from the top
// would reach past it, and the last line of a block filling its cell would
// be cut off.
constexpr double AREA_HEIGHT = SCALE_HEIGHT - AREA_TOP;
// Cells a page holds at most along one side; only a printer that measures
// nothing comes near it.
constexpr double MAX_CELLS_ALONG = 10000;

struct Duty {
    int day, shift;
};

// One piece of the sheet: an agent's name and some of the agent's duties. An
// agent with more duties than a block holds gets further pieces, each with
// the name again.
struct Block {
    int agent;
    std::vector<Duty>::const_iterator first, last;
};

struct Layout {
    double blockWidth = 0, blockHeight = 0;
    int rows = 1, columns = 1;
    double cellWidth = 0, cellHeight = 0, offsetX = 0, offsetY = 0, tab1 = 0, tab2 = 0;
};

// The cells that fit along one side, at least one: a block larger than the
// page still prints, one to a page, running over its right or bottom edge.
int CellsAlong(double room, double block)
{
    const double fit = std::floor(room / block);
    if (!(fit >= 1)) return 1;
    return static_cast<int>(std::min(fit, MAX_CELLS_ALONG));
}

// Each agent's duties in the order day, shift, slot.
std::vector<std::vector<Duty>> DutiesOfAgents(const WorkingState& s)
{
    std::unordered_map<std::string, std::vector<int>> agentsNamed;
    for (int a = 1; a <= s.gAgentCount; ++a) agentsNamed[s.gAgentDisplayName(a)].push_back(a);
    std::vector<std::vector<Duty>> duties(static_cast<std::size_t>(std::max(s.gAgentCount, 0)) + 1);
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int slot = 0; slot <= s.gShiftStaff(wd, sh); ++slot) {
                const auto found = agentsNamed.find(s.gSchedule(d, sh, slot));
                if (found == agentsNamed.end()) continue;
                for (int a : found->second) duties[static_cast<std::size_t>(a)].push_back({d, sh});
            }
    }
    return duties;
}

std::string NameLine(const WorkingState& s, int agent)
{
    return s.gAgentLastName(agent) + ", " + s.gAgentFirstName(agent);
}

// The duty lines one block holds: with its name line and the blank line
// below, a block is no taller than the page's area, so that no line runs off
// the sheet; at least one, so that every piece moves the report on.
std::size_t DutiesPerBlock(const Printer& p, std::size_t busiest)
{
    const std::size_t most = std::max<std::size_t>(busiest, 1);
    const double line = p.TextHeight("M");
    if (!(line > 0)) return most;  // a printer that measures nothing
    const double fit = std::floor(AREA_HEIGHT / line) - 2;
    if (!(fit >= 1)) return 1;
    return fit < static_cast<double>(most) ? static_cast<std::size_t>(fit) : most;
}

// The pieces of the sheet in agent order, every agent at least one.
std::vector<Block> BlocksOfAgents(const std::vector<std::vector<Duty>>& duties, int agents, std::size_t perBlock)
{
    std::vector<Block> blocks;
    for (int a = 1; a <= agents; ++a) {
        const std::vector<Duty>& own = duties[static_cast<std::size_t>(a)];
        auto first = own.begin();
        do {
            const auto last =
                first + static_cast<std::ptrdiff_t>(std::min(perBlock, static_cast<std::size_t>(own.end() - first)));
            blocks.push_back({a, first, last});
            first = last;
        } while (first != own.end());
    }
    return blocks;
}

Layout ComputeLayout(const WorkingState& s, Printer& p, std::size_t tallest)
{
    const std::string& month = s.gMonthName(s.gCurrentMonth);
    double widest = 0;
    for (int wd = 0; wd <= 6; ++wd)
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            widest =
                std::max(widest, p.TextWidth(month + "  33  (" + s.gWeekdayName(wd) + ")   " + s.gShiftText(wd, sh)));
    // A block is never narrower than its bold name line: a long name would
    // otherwise run into the next column's block.
    p.SetFontBold(true);
    for (int a = 1; a <= s.gAgentCount; ++a) widest = std::max(widest, p.TextWidth(NameLine(s, a)));
    p.SetFontBold(false);
    std::string lines;
    for (std::size_t i = 0; i < tallest; ++i) lines += "M\n";
    lines += "\n\n";

    Layout l;
    l.blockWidth = widest + 4 * p.TextWidth("   ");
    l.blockHeight = p.TextHeight(lines);
    l.rows = CellsAlong(AREA_HEIGHT, l.blockHeight);
    l.columns = CellsAlong(AREA_WIDTH, l.blockWidth);
    l.cellHeight = AREA_HEIGHT / l.rows;
    l.cellWidth = AREA_WIDTH / l.columns;
    // A block larger than its cell is not centred but starts at the cell's
    // edge: centring would push the name line and the date column off the
    // page, and only the end of the lines may run over.
    l.offsetX = std::max(0.0, (l.cellWidth - l.blockWidth) / 2);
    l.offsetY = std::max(0.0, (l.cellHeight - l.blockHeight) / 2);
    l.tab1 = p.TextWidth(month + "  33 ");
    l.tab2 = p.TextWidth("  (Wednesday)   ");
    return l;
}

void PrintBlock(const WorkingState& s, Printer& p, const Block& block, double x0, double y0, const Layout& l)
{
    const std::string& month = s.gMonthName(s.gCurrentMonth);
    p.SetCurrentX(x0);
    p.SetCurrentY(y0);
    p.SetFontBold(true);
    p.Print(NameLine(s, block.agent));
    p.SetFontBold(false);
    for (auto duty = block.first; duty != block.last; ++duty) {
        const int wd = s.WeekdayOfDay(duty->day);
        p.SetCurrentX(x0);
        p.Print(month + " " + std::to_string(duty->day), false);
        p.SetCurrentX(x0 + l.tab1);
        p.Print("  (" + s.gWeekdayName(wd) + ")  ", false);
        p.SetCurrentX(x0 + l.tab1 + l.tab2);
        p.Print(s.gShiftText(wd, duty->shift));
    }
}

}  // namespace

void PrintTearsheet(WorkingState& s, Printer& p)
{
    double size = LeadingNumber(s.gTearsheetFontsize);
    if (size == 0) {
        s.gTearsheetFontsize = "8";
        size = TEARSHEET_DEFAULT_POINTS;
    }
    // A negative size is no size: print at the default, and leave the setting
    // as the user wrote it.
    if (!(size > 0)) size = TEARSHEET_DEFAULT_POINTS;
    Hub().ShowStatus("Printing the tearsheet . . .");
    WriteLog(s, "Printing the tearsheet");
    DoEvents();

    p.SetDocumentName("Tearsheet");
    p.SetFontBold(false);
    p.SetFontItalic(false);
    SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
    p.SetScaleHeight(SCALE_HEIGHT);
    p.SetScaleWidth(SCALE_WIDTH);
    p.SetFontSize(size);
    p.SetFontName(s.gTearsheetFont);
    p.SetFontSize(size);

    const std::vector<std::vector<Duty>> duties = DutiesOfAgents(s);
    std::size_t busiest = 0;
    for (const auto& d : duties) busiest = std::max(busiest, d.size());
    const std::size_t perBlock = DutiesPerBlock(p, busiest);
    const Layout l = ComputeLayout(s, p, std::min(busiest, perBlock));
    const std::vector<Block> blocks = BlocksOfAgents(duties, s.gAgentCount, perBlock);

    // Down the first column of a page, then down the next; a full page goes
    // out before the next one starts, so no empty page follows the last. An
    // agent's further pieces take the cells that follow.
    const std::size_t perPage = static_cast<std::size_t>(l.rows) * static_cast<std::size_t>(l.columns);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::size_t place = i % perPage;
        if (place == 0 && i > 0) p.EndDoc();
        const std::size_t column = place / static_cast<std::size_t>(l.rows);
        const std::size_t row = place % static_cast<std::size_t>(l.rows);
        PrintBlock(s, p, blocks[i], static_cast<double>(column) * l.cellWidth + l.offsetX,
                   AREA_TOP + static_cast<double>(row) * l.cellHeight + l.offsetY, l);
    }
    p.EndDoc();
}

}  // namespace kesta
