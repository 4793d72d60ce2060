#include "generation/calendar_cells.h"

#include <algorithm>

namespace kesta {

namespace {

// A slot that sends someone to work: not empty and not "Leave empty".
bool HoldsAgent(const std::string& slot)
{
    return !slot.empty() && slot != LEAVE_EMPTY;
}

}  // namespace

CellContent CalendarCellContent(const WorkingState& s, int day)
{
    CellContent c;
    std::string line;
    bool agents = false;
    const int weekday = CalendarCellOfDay(s, day) % 7;
    for (int shift = 1; shift <= s.gShiftCount(weekday); ++shift) {
        const int staff = s.gShiftStaff(weekday, shift);
        for (int k = 0; k <= staff; ++k) {
            agents = agents || HoldsAgent(s.gSchedule(day, shift, k));
            line += s.gSchedule(day, shift, k);
            if ((k == 0 && staff > 0) || (k == 2 && staff > 2)) {
                line += '/';
            } else {
                c.nameLines.push_back(line);
                line.clear();
            }
        }
    }
    // A holiday shows its name alone, unless agents were kept on it: the
    // reports and the mail send them to work, so the calendar shows them too,
    // with the holiday's name where a note would stand.
    const bool holiday = s.gHolidayFlag(day) == 1;
    if (holiday && !agents) c.nameLines.clear();
    if (holiday || s.gNotedDayFlag(day) == 1) {
        c.padding = std::max(0, 5 - static_cast<int>(c.nameLines.size()));
        c.text = holiday ? s.gHolidayName(day) : s.gNotedDayText(day);
        c.hasText = true;
    }
    return c;
}

std::string CalendarCellText(const WorkingState& s, int day)
{
    const char CR = '\r';
    const CellContent c = CalendarCellContent(s, day);
    std::string text;
    for (const std::string& line : c.nameLines) text += line + CR;
    text.append(static_cast<std::size_t>(c.padding), CR);
    return text + c.text;
}

std::string CalendarCellToolTip(const CellContent& content)
{
    std::vector<std::string> lines = content.nameLines;
    if (content.hasText) lines.push_back(content.text);
    std::string tip;
    for (std::size_t i = 0; i < lines.size(); ++i) tip += (i == 0 ? "" : "\n") + lines[i];
    return tip;
}

const std::vector<double>& CellFontSizes()
{
    static const std::vector<double> sizes{CELL_FONT_POINTS, 7.5, 7, 6.5, CELL_FONT_FLOOR_POINTS};
    return sizes;
}

namespace {

// Pieces a line may break after: a name with its "/" or a word with its blank.
std::vector<std::string> Pieces(const std::string& line, char breakAfter)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char ch : line) {
        piece += ch;
        if (ch == breakAfter) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty() || pieces.empty()) pieces.push_back(piece);
    return pieces;
}

struct Line {
    std::vector<std::string> pieces;
    char breakAfter;
};

void TrimRight(std::string& text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

void DropLastCodePoint(std::string& text)
{
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

class Fitter {
public:
    Fitter(const CellBox& box, const CellMeasure& measure) : box_(box), measure_(measure) {}

    int Allowed(std::size_t lineIndex) const { return lineIndex == 0 ? box_.firstLineWidth : box_.width; }
    int Width(const std::string& text, double points) const { return measure_.width(text, points); }

    // Greedy wrapping: a piece joins the line while the line stays within its
    // width. The first line shares its row with the day's number: with
    // moveDown, a first piece too wide for that row but not for a whole line
    // starts on the next line, leaving the first one empty. A piece too wide
    // for any line stays beside the number, to be cut there.
    std::vector<std::string> Wrap(const std::vector<Line>& lines, double points, bool moveDown) const
    {
        std::vector<std::string> out;
        for (const Line& line : lines) {
            std::string current;
            bool started = false;
            for (const std::string& piece : line.pieces) {
                std::string joined = current + piece;
                std::string measured = joined;
                TrimRight(measured);
                if (!started) {
                    if (moveDown && out.empty()) {
                        const int width = Width(measured, points);
                        if (width > Allowed(0) && width <= box_.width) out.emplace_back();
                    }
                    current = joined;
                    started = true;
                } else if (Width(measured, points) <= Allowed(out.size())) {
                    current = joined;
                } else {
                    TrimRight(current);
                    out.push_back(current);
                    current = piece;
                }
            }
            TrimRight(current);
            out.push_back(current);
        }
        return out;
    }

    bool Fits(const std::vector<std::string>& lines, double points) const
    {
        if (static_cast<long long>(lines.size()) * measure_.lineHeight(points) > box_.height) return false;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (Width(lines[i], points) > Allowed(i)) return false;
        return true;
    }

    // Shortens a line until it and an ellipsis fit: whole names or words
    // first, letters only when a single one is too wide.
    std::string WithEllipsis(std::string line, std::size_t index, double points) const
    {
        while (!line.empty() && Width(line + ELLIPSIS, points) > Allowed(index)) {
            const std::size_t cut = line.size() >= 2 ? line.find_last_of("/ ", line.size() - 2) : std::string::npos;
            if (cut != std::string::npos)
                line.erase(cut + 1);
            else
                DropLastCodePoint(line);
            TrimRight(line);
        }
        TrimRight(line);
        return line + ELLIPSIS;
    }

private:
    const CellBox& box_;
    const CellMeasure& measure_;
};

}  // namespace

CellLayout LayOutCell(const CellContent& content, const CellBox& box, const CellMeasure& measure)
{
    std::vector<Line> compact;
    for (const std::string& names : content.nameLines) compact.push_back({Pieces(names, '/'), '/'});
    std::vector<Line> padded = compact;
    for (int i = 0; i < content.padding; ++i) padded.push_back({{std::string()}, ' '});
    if (content.hasText) {
        compact.push_back({Pieces(content.text, ' '), ' '});
        padded.push_back(compact.back());
    }

    const Fitter fit(box, measure);
    const std::vector<double>& sizes = CellFontSizes();
    if (auto lines = fit.Wrap(padded, sizes.front(), true); fit.Fits(lines, sizes.front()))
        return {sizes.front(), lines, false};
    for (double points : sizes)
        if (auto lines = fit.Wrap(compact, points, true); fit.Fits(lines, points)) return {points, lines, false};

    // At the floor: what fits, every line within the cell's width, and an
    // ellipsis at the end when anything is left out. A first name moves below
    // the day's number only when that leaves every line room; else it is cut
    // rather than a line of names dropped.
    const double floor = sizes.back();
    const std::size_t room = static_cast<std::size_t>(std::max(1, box.height / std::max(1, measure.lineHeight(floor))));
    std::vector<std::string> lines = fit.Wrap(compact, floor, true);
    if (lines.size() > room) lines = fit.Wrap(compact, floor, false);
    CellLayout layout{floor, {}, false};
    for (std::size_t i = 0; i < lines.size() && i < room; ++i) {
        if (fit.Width(lines[i], floor) > fit.Allowed(i)) {
            layout.lines.push_back(fit.WithEllipsis(lines[i], i, floor));
            layout.cut = true;
        } else {
            layout.lines.push_back(lines[i]);
        }
    }
    if (lines.size() > room) {
        const std::size_t last = layout.lines.size() - 1;
        std::string& line = layout.lines[last];
        if (line.size() < 3 || line.compare(line.size() - 3, 3, ELLIPSIS) != 0)
            line = fit.WithEllipsis(line, last, floor);
        layout.cut = true;
    }
    return layout;
}

}  // namespace kesta
