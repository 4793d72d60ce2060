#include "output/full_calendar.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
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
// Room kept between a day's text and its cell's right and bottom lines.
constexpr double CELL_MARGIN = 0.02;
// Steps a day whose lines are taller than its cell takes towards the
// smallest size at the most.
constexpr int MAX_HEIGHT_STEPS = 40;
// A day whose names fit no layout at the smallest size goes smaller still as
// a whole, down to this, so that no name runs under the day-number box or out
// of its cell; each step is this much of the one before.
constexpr double LAST_RESORT_POINTS = 2;
constexpr double LAST_RESORT_STEP = 0.95;

struct Cell {
    double left, right, top, bottom;
    int row;
    // The lowest a shift line may reach: above the cell's bottom line, or
    // above the holiday and noted-day texts of a day that has them.
    double foot;
};

Cell CellOfDay(const WorkingState& s, int day, double w, double h)
{
    const int p = s.gFirstWeekday + day - 1;
    const int c = ((p % 7) + 7) % 7;
    const int r = p / 7;
    const double bottom = GRID_TOP + (r + 1) * h;
    return {LEFT + c * w, LEFT + (c + 1) * w, GRID_TOP + r * h, bottom, r, bottom - CELL_MARGIN};
}

// Whether a slot's text names someone: an empty slot, or one blanked for the
// print, does not.
bool NamesSomeone(const std::string& name)
{
    return name.find_first_not_of(' ') != std::string::npos;
}

// Two slots' names on one line: joined only when both are there, so that an
// empty slot leaves no bare " / " behind.
std::string NamePair(const std::string& a, const std::string& b)
{
    if (!NamesSomeone(b)) return NamesSomeone(a) ? a : std::string();
    if (!NamesSomeone(a)) return b;
    return a + " / " + b;
}

// One line of a day's shifts: the shift's time text on its first line, and
// one or two names.
struct ShiftLine {
    bool first = false;
    std::string time;
    std::string names;
    double advance = 0;  // to the next line, at the mode's size
};

// A day's lines placed in its cell.
struct DayLayout {
    double size = 0;        // the time texts', and the names' unless a line shrank
    double timeColumn = 0;  // width of the widest time text and a blank
    std::vector<double> y;
    std::vector<double> nameSize;
    bool fits = true;
    double smallest = 0;  // the smallest size a line is printed at
};

std::vector<ShiftLine> DayLines(const WorkingState& s, int day, int perLine, double inside, double afterShift,
                                bool hideTimes)
{
    const int wd = s.WeekdayOfDay(day);
    std::vector<ShiftLine> lines;
    for (int sh = 1; sh <= s.gShiftCount(wd); ++sh) {
        std::vector<std::string> names;
        for (int slot = 0; slot <= s.gShiftStaff(wd, sh); ++slot)
            names.push_back(modGetDesiredName(s, s.gSchedule(day, sh, slot)));
        for (std::size_t i = 0; i < names.size(); i += static_cast<std::size_t>(perLine)) {
            ShiftLine line{i == 0, i == 0 && !hideTimes ? s.gShiftText(wd, sh) : std::string(), names[i], inside};
            if (perLine == 2 && i + 1 < names.size()) line.names = NamePair(names[i], names[i + 1]);
            lines.push_back(std::move(line));
        }
        if (!names.empty()) lines.back().advance = afterShift;
    }
    return lines;
}

// A day's lines with one name a line and with two, each made when first
// asked for.
class DayLineSets {
public:
    DayLineSets(const WorkingState& s, int day, double inside, double afterShift, bool hideTimes)
        : s_(s), day_(day), inside_(inside), afterShift_(afterShift), hideTimes_(hideTimes)
    {
    }
    const std::vector<ShiftLine>& Of(int perLine)
    {
        std::optional<std::vector<ShiftLine>>& set = perLine == 2 ? two_ : one_;
        if (!set) set = DayLines(s_, day_, perLine, inside_, afterShift_, hideTimes_);
        return *set;
    }

private:
    const WorkingState& s_;
    int day_;
    double inside_, afterShift_;
    bool hideTimes_;
    std::optional<std::vector<ShiftLine>> one_, two_;
};

// The width of the widest time text of the day's weekday and a blank, at
// the printer's size.
double TimeColumn(const WorkingState& s, Printer& p, int day, bool hideTimes)
{
    double widest = 0;
    const int wd = s.WeekdayOfDay(day);
    if (!hideTimes)
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh) widest = std::max(widest, p.TextWidth(s.gShiftText(wd, sh)));
    return widest + p.TextWidth(" ");
}

// The room a name line starting at y has: to the cell's right line, or for
// a line beside the day-number box, to the box's left side.
double NameRoom(const Cell& c, double nameX, double y)
{
    return c.right - CELL_MARGIN - (y < c.top + DAY_BOX ? DAY_BOX : 0) - nameX;
}

// The height of a day's line from its top: of its tallest text, the time
// text being printed at the day's size beside names that may have got
// smaller on their own.
double LineHeight(Printer& p, const ShiftLine& line, double daySize, double nameSize)
{
    const bool timed = line.first && !line.time.empty();
    p.SetFontSize(timed ? std::max(daySize, nameSize) : nameSize);
    return p.TextHeight(line.names);
}

// A name line at `size` in `room`: a point smaller at a time while it is
// too wide, down to the smallest size; left at the printer's size.
struct NameFit {
    double size;
    bool narrow;  // narrower than the room
};
NameFit ShrinkName(Printer& p, const std::string& names, double size, double room)
{
    p.SetFontSize(size);
    ShrinkToFit(p, names, room);
    // A size between whole points above the smallest: the smallest itself.
    if (p.TextWidth(names) >= room) p.SetFontSize(std::min(p.FontSize(), MIN_SHRINK_POINTS));
    return {p.FontSize(), p.TextWidth(names) < room};
}

// A time column no wider than the day's at the printer's size: the time
// text that is widest at `modeSize`, and a blank, at the printer's size.
double NarrowTimeColumn(const WorkingState& s, Printer& p, int day, bool hideTimes, double modeSize)
{
    const int wd = s.WeekdayOfDay(day);
    const double size = p.FontSize();
    int widest = 0;
    if (!hideTimes) {
        p.SetFontSize(modeSize);
        double most = -1;
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            if (const double w = p.TextWidth(s.gShiftText(wd, sh)); w > most) {
                most = w;
                widest = sh;
            }
        p.SetFontSize(size);
    }
    return (widest > 0 ? p.TextWidth(s.gShiftText(wd, widest)) : 0) + p.TextWidth(" ");
}

// Lays out a day's lines at the size times `scale`, the advances scaled
// alike; a name line wider than the room between its start and the cell's
// right line (the day-number box's left side, for the lines beside it) gets
// smaller on its own, down to the smallest size.
//
// With `onlyIfFits`, a layout that does not fit is wanted for nothing but
// its lines' places, and that it does not is found out with as little
// measuring as may be: a line too tall for the cell at every size it could
// end at tells it before anything is measured; the line likeliest not to
// fit, by its width at the mode's size against its room, is tried first,
// and beside a time column no wider than the day's (a line too wide in the
// larger room is too wide in the real one, and goes through the same
// sizes); and once a line does not fit, no other is measured. The sizes
// that were not found are -1, and so is the smallest.
DayLayout PlaceDay(const WorkingState& s, Printer& p, int day, const Cell& c, double top, double size, double scale,
                   const std::vector<ShiftLine>& lines, bool hideTimes, bool onlyIfFits)
{
    DayLayout l;
    l.size = size * scale;
    double offset = 0;
    for (const ShiftLine& line : lines) {
        l.y.push_back(top + offset);
        offset += line.advance * scale;
    }
    const double bottom = c.foot;
    const auto notFitting = [&] {
        l.fits = false;
        l.nameSize.assign(lines.size(), -1);
        l.smallest = -1;
        return l;
    };
    // Each line is laid out on its own, so that the order they are taken in
    // changes nothing.
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (onlyIfFits && !lines.empty()) {
        // The sizes a name line can end at: the day's, a point smaller at a
        // time down to the smallest size, and the smallest itself.
        std::vector<double> ends;
        for (double z = l.size;; z -= 1) {
            ends.push_back(z);
            if (z - 1 < MIN_SHRINK_POINTS) {
                ends.push_back(std::min(z, MIN_SHRINK_POINTS));
                break;
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bool tooTall = true;
            for (std::size_t e = 0; e < ends.size() && tooTall; ++e)
                tooTall = l.y[i] + LineHeight(p, lines[i], l.size, ends[e]) > bottom;
            if (tooTall) return notFitting();
        }
        p.SetFontSize(l.size);
        const double narrowX = c.left + 0.1 + NarrowTimeColumn(s, p, day, hideTimes, size);
        std::vector<double> excess(lines.size());
        p.SetFontSize(size);
        for (std::size_t i = 0; i < lines.size(); ++i)
            excess[i] = p.TextWidth(lines[i].names) * scale - NameRoom(c, narrowX, l.y[i]);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return excess[a] > excess[b]; });
        if (!ShrinkName(p, lines[order[0]].names, l.size, NameRoom(c, narrowX, l.y[order[0]])).narrow)
            return notFitting();
    }
    p.SetFontSize(l.size);
    l.timeColumn = TimeColumn(s, p, day, hideTimes);
    const double nameX = c.left + 0.1 + l.timeColumn;
    l.nameSize.assign(lines.size(), -1);
    l.smallest = l.size;
    for (const std::size_t i : order) {
        const NameFit f = ShrinkName(p, lines[i].names, l.size, NameRoom(c, nameX, l.y[i]));
        l.fits = l.fits && f.narrow && l.y[i] + LineHeight(p, lines[i], l.size, f.size) <= bottom;
        l.nameSize[i] = f.size;
        l.smallest = std::min(l.smallest, f.size);
        if (onlyIfFits && !l.fits) return notFitting();
    }
    return l;
}

// The layout of a day at the mode's size when all its lines fit there;
// otherwise the size goes down, for the whole day while its lines are taller
// than the cell, and for each line that is too wide on its own. With
// `onlyIfFits`, a layout that does not fit tells no more than that.
DayLayout FitDay(const WorkingState& s, Printer& p, int day, const Cell& c, double top, double size,
                 const std::vector<ShiftLine>& lines, bool hideTimes, bool onlyIfFits)
{
    double scale = 1;
    DayLayout l = PlaceDay(s, p, day, c, top, size, scale, lines, hideTimes, onlyIfFits);
    const double smallestScale = std::min(1.0, MIN_SHRINK_POINTS / size);
    for (int step = 0; step < MAX_HEIGHT_STEPS && !l.fits && scale > smallestScale && !l.y.empty(); ++step) {
        p.SetFontSize(l.size);
        const double lastBottom = l.y.back() + p.TextHeight(lines.back().names);
        const double tallest = c.foot - top;
        if (lastBottom - top <= tallest) break;  // only too wide: the lines have shrunk on their own
        scale = std::max(smallestScale, std::min(scale * 0.95, scale * tallest / (lastBottom - top)));
        l = PlaceDay(s, p, day, c, top, size, scale, lines, hideTimes, onlyIfFits);
    }
    return l;
}

// A day's names as the last resort sees them: each alone and, in the mode of
// two names a line, with the next slot of its shift (an empty slot shares a
// line as in that mode's own layout, leaving the other name alone on it, or
// the line blank, so that a holiday's empty slots take no more lines than
// there), measured at the mode's size when a packing asks (the printer keeps
// what it measured, so a packing that asks again measures nothing); at a
// smaller size a text is foreseen as that width scaled down, with a margin
// far wider than a text's width strays from growing in step with its size,
// so that a line foreseen to fit does.
class ForeseenNames {
public:
    static constexpr double MARGIN = 1.01;

    ForeseenNames(Printer& p, const std::vector<ShiftLine>& single, bool pairs, double size)
        : p_(p), single_(single), size_(size)
    {
        partner_.assign(single_.size(), false);
        for (std::size_t i = 0; pairs && i + 1 < single_.size(); ++i) partner_[i] = !single_[i + 1].first;
    }

    const std::vector<ShiftLine>& Single() const { return single_; }
    bool HasPartner(std::size_t i) const { return partner_[i]; }
    // Page units at the mode's size.
    double Alone(std::size_t i) { return WidthAtModeSize(single_[i].names); }
    double Paired(std::size_t i) { return WidthAtModeSize(NamePair(single_[i].names, single_[i + 1].names)); }

    double timeColumn = 0;  // at the mode's size
    double lineHeight = 0;

private:
    double WidthAtModeSize(const std::string& text)
    {
        const double size = p_.FontSize();
        p_.SetFontSize(size_);
        const double width = p_.TextWidth(text);
        p_.SetFontSize(size);
        return width;
    }

    Printer& p_;
    const std::vector<ShiftLine>& single_;
    double size_;
    std::vector<bool> partner_;
};

ForeseenNames ForeseeNames(const WorkingState& s, Printer& p, int day, const CalendarFontMode& fm, DayLineSets& sets,
                           bool hideTimes)
{
    ForeseenNames f(p, sets.Of(1), fm.namesPerLine == 2, fm.cellSize);
    p.SetFontSize(fm.cellSize);
    f.timeColumn = TimeColumn(s, p, day, hideTimes);
    f.lineHeight = p.TextHeight("M");
    return f;
}

// The names packed to their lines at the size times `scale` beside a time
// column `timeColumn` wide: two slots share a line where both fit its room,
// else one a line; all at that size, as far as the widths foresee. Without
// `keepLines`, only whether they fit is told.
struct PackedDay {
    std::vector<std::size_t> first;  // each line's first name
    std::vector<bool> paired;        // each line's: with the next name
    std::vector<double> y;
    bool wide = false;  // a name alone is wider than its line's room
    double tall = 0;    // from the first line's top to the last line's foot
};

PackedDay Pack(ForeseenNames& f, const Cell& c, double start, double timeColumn, double scale, bool keepLines)
{
    PackedDay d;
    const double k = scale * ForeseenNames::MARGIN;
    const double nameX = c.left + 0.1 + timeColumn;
    const std::vector<ShiftLine>& single = f.Single();
    double y = start;
    for (std::size_t i = 0; i < single.size(); ++i) {
        const double room = NameRoom(c, nameX, y);
        if (keepLines) d.first.push_back(i);
        const bool paired = f.HasPartner(i) && f.Paired(i) * k < room;
        if (paired)
            ++i;
        else if (f.Alone(i) * k >= room)
            d.wide = true;
        if (keepLines) {
            d.paired.push_back(paired);
            d.y.push_back(y);
        }
        d.tall = y + f.lineHeight * k - start;
        y += single[i].advance * scale;
    }
    return d;
}

// The packed day's lines.
std::vector<ShiftLine> PackedLines(const ForeseenNames& f, const PackedDay& d)
{
    const std::vector<ShiftLine>& single = f.Single();
    std::vector<ShiftLine> lines;
    lines.reserve(d.first.size());
    for (std::size_t n = 0; n < d.first.size(); ++n) {
        const std::size_t i = d.first[n];
        ShiftLine line = single[i];
        if (d.paired[n]) {
            line.names = NamePair(single[i].names, single[i + 1].names);
            line.advance = single[i + 1].advance;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The scale at which the packed names would fit from `start`, with the time
// column foreseen as well: each step a twentieth smaller, or straight to the
// height of the cell when the lines are taller than it, no smaller than
// `floor`.
double ForeseenScale(ForeseenNames& f, const Cell& c, double start, double floor)
{
    const double tallest = c.foot - start;
    double scale = 1;
    for (int step = 0; step < MAX_HEIGHT_STEPS && scale > floor; ++step) {
        const PackedDay d = Pack(f, c, start, f.timeColumn * scale * ForeseenNames::MARGIN, scale, false);
        if (!d.wide && d.tall <= tallest) break;
        scale = std::max(floor, std::min(scale * LAST_RESORT_STEP, d.tall > tallest ? scale * tallest / d.tall : 1.0));
    }
    return scale;
}

// The last resort of a day that no layout fits at the smallest size: the
// names packed to their lines and the whole day smaller, from the cell's top
// or from below the day-number box, whichever is foreseen the larger; the
// time column measured at that size, and a step smaller at a time while the
// lines are not foreseen to fit beside it.
std::optional<std::pair<DayLayout, std::vector<ShiftLine>>> LastResortLayout(const WorkingState& s, Printer& p, int day,
                                                                             const Cell& c, double top,
                                                                             const CalendarFontMode& fm,
                                                                             DayLineSets& sets, bool hideTimes)
{
    const double floor = std::min(1.0, LAST_RESORT_POINTS / fm.cellSize);
    ForeseenNames f = ForeseeNames(s, p, day, fm, sets, hideTimes);
    const double fromTop = ForeseenScale(f, c, top, floor);
    const double fromBelow = ForeseenScale(f, c, top + DAY_BOX, floor);
    const double start = fromBelow > fromTop ? top + DAY_BOX : top;
    const double tallest = c.foot - start;
    double scale = std::max(fromTop, fromBelow);
    for (int step = 0; step < MAX_HEIGHT_STEPS; ++step) {
        DayLayout l;
        l.size = fm.cellSize * scale;
        p.SetFontSize(l.size);
        l.timeColumn = TimeColumn(s, p, day, hideTimes);
        PackedDay d = Pack(f, c, start, l.timeColumn, scale, true);
        if (!d.wide && d.tall <= tallest) {
            l.y = std::move(d.y);
            l.nameSize.assign(l.y.size(), l.size);
            l.smallest = l.size;
            return std::make_pair(std::move(l), PackedLines(f, d));
        }
        if (scale <= floor) break;
        scale = std::max(floor, scale * LAST_RESORT_STEP);
    }
    return std::nullopt;
}

// Whether the lines cannot fit the cell at any size the day may take, down to
// the smallest: a line that at the smallest size is wider than the room the
// cell has beside the narrowest time column, or lines that at the smallest
// size are taller than the cell. Foreseen from the widths and the height at
// the mode's size, with a margin far wider than a text's width strays from
// growing in step with its size, so that a day told it cannot fit never
// could.
bool CannotFit(const WorkingState& s, Printer& p, int day, const Cell& c, double start, double size,
               const std::vector<ShiftLine>& lines, bool hideTimes)
{
    constexpr double MARGIN = 0.98;
    if (lines.empty()) return false;
    const double k = std::min(1.0, MIN_SHRINK_POINTS / size) * MARGIN;
    p.SetFontSize(size);
    // The height first: it takes no measuring of the names.
    double advances = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) advances += lines[i].advance;
    if (start + (advances + p.TextHeight(lines.back().names)) * k > c.foot) return true;
    const double room = c.right - CELL_MARGIN - c.left - 0.1 - TimeColumn(s, p, day, hideTimes) * k;
    for (const ShiftLine& line : lines)
        if (p.TextWidth(line.names) * k >= room) return true;
    return false;
}

// Of the layouts the mode allows, the one with the largest smallest line
// among those that fit, else the one with the largest smallest line; with
// `skipHopeless`, a layout that cannot fit is not laid out (it counts as not
// fitting, at no size), and none that does not fit is measured further than
// it takes to see that: only whether one fits is wanted then.
DayLayout BestModeLayout(const WorkingState& s, Printer& p, int day, const Cell& c, double top,
                         const CalendarFontMode& fm, DayLineSets& sets, bool hideTimes, std::vector<ShiftLine>& lines,
                         bool skipHopeless)
{
    const auto fit = [&](double start, const std::vector<ShiftLine>& candidate) {
        if (skipHopeless && CannotFit(s, p, day, c, start, fm.cellSize, candidate, hideTimes)) {
            DayLayout none;
            none.fits = false;
            none.smallest = -1;
            return none;
        }
        return FitDay(s, p, day, c, start, fm.cellSize, candidate, hideTimes, skipHopeless);
    };
    int chosen = fm.namesPerLine;
    DayLayout best = fit(top, sets.Of(chosen));
    if (!(best.fits && best.smallest == fm.cellSize)) {
        const double belowBox = top + DAY_BOX;
        std::vector<int> perLines{fm.namesPerLine};
        if (fm.namesPerLine > 1) perLines.push_back(1);
        for (const double start : {top, belowBox}) {
            if (start == belowBox && best.fits) break;
            for (const int perLine : perLines) {
                if (start == top && perLine == fm.namesPerLine) continue;  // the first try
                DayLayout l = fit(start, sets.Of(perLine));
                if ((l.fits && !best.fits) || (l.fits == best.fits && l.smallest > best.smallest)) {
                    chosen = perLine;
                    best = std::move(l);
                }
            }
        }
    }
    lines = sets.Of(chosen);
    return best;
}

// A day's lines as the mode sets them when they fit there. Otherwise, of the
// layouts that fit, the one with the largest smallest line: two names to a
// line or one, from the cell's top; and only when neither fits, from below
// the day-number box, where every line has the cell's full width. A day that
// none of these fits takes the last resort. The layouts that cannot fit are
// not laid out: they would not be chosen, as one that fits or the last
// resort is; only when the last resort fails too are all of them laid out,
// to print the one that comes closest.
DayLayout ChooseDayLayout(const WorkingState& s, Printer& p, int day, const Cell& c, double top,
                          const CalendarFontMode& fm, double inside, bool hideTimes, std::vector<ShiftLine>& lines)
{
    DayLineSets sets(s, day, inside, fm.afterShift, hideTimes);
    DayLayout best = BestModeLayout(s, p, day, c, top, fm, sets, hideTimes, lines, true);
    if (best.fits) return best;
    if (auto last = LastResortLayout(s, p, day, c, top, fm, sets, hideTimes)) {
        lines = std::move(last->second);
        return std::move(last->first);
    }
    return BestModeLayout(s, p, day, c, top, fm, sets, hideTimes, lines, false);
}

// What closes a holiday or noted-day text cut short for want of room.
constexpr std::string_view CUT_SHORT = "...";

// A holiday name or noted-day text as it is set at the bottom right of its
// cell.
struct DayMark {
    double inset = 0;  // from the cell's right line to the lines' ends
    double size = 0;
    double lineHeight = 0;
    std::vector<std::string> lines;
};

// On one line when it fits the room there, a point smaller at a time down to
// the smallest size; otherwise on as many lines as its words take at the
// smallest size.
DayMark SetDayMark(Printer& p, const std::string& text, double inset, double size, double room)
{
    DayMark m;
    m.inset = inset;
    p.SetFontSize(size);
    ShrinkToFit(p, text, room);
    m.size = p.FontSize();
    m.lineHeight = p.TextHeight(text);
    if (p.TextWidth(text) < room)
        m.lines = {text};
    else
        m.lines = WrapWords(p, text, room);
    return m;
}

// Keeps the mark's first `count` lines (one at the least), the last of them
// ending in CUT_SHORT when lines were left out.
void CutDayMark(Printer& p, DayMark& m, std::size_t count, double room)
{
    count = std::max<std::size_t>(count, 1);
    if (m.lines.size() <= count) return;
    m.lines.resize(count);
    std::string& last = m.lines.back();
    p.SetFontSize(m.size);
    while (!last.empty() && p.TextWidth(last + std::string(CUT_SHORT)) >= room) {
        std::size_t start = last.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(last[start]) & 0xC0) == 0x80) --start;
        last.erase(start);
    }
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += CUT_SHORT;
}

// The share of a cell's height its holiday and noted-day texts may take at
// the most, the rest being kept for its shift lines.
constexpr double DAY_MARKS_SHARE = 0.5;
// From a cell's bottom line to the foot of its last text line.
constexpr double DAY_MARKS_FOOT = 0.05;

// The room a day text's lines have: from the cell's left line to where they
// end.
double MarkRoom(const Cell& c, const DayMark& m)
{
    return c.right - m.inset - c.left - CELL_MARGIN;
}

double MarkHeight(const DayMark& m)
{
    return static_cast<double>(m.lines.size()) * m.lineHeight;
}

// A day's holiday name and noted-day text, in that order, each set at the
// size on one line or on as many as its words take (see SetDayMark), in
// italics.
std::vector<DayMark> SetDayMarks(const WorkingState& s, Printer& p, int day, const Cell& c, double size)
{
    p.SetFontItalic(true);
    std::vector<DayMark> marks;
    const auto set = [&](const std::string& text, double inset) {
        marks.push_back(SetDayMark(p, text, inset, size, c.right - inset - c.left - CELL_MARGIN));
    };
    if (s.gHolidayFlag(day) == 1) set(s.gHolidayName(day), 0.09);
    if (s.gNotedDayFlag(day) == 1) set(s.gNotedDayText(day), 0.105);
    p.SetFontItalic(false);
    return marks;
}

// How many of their lines the day's texts keep: together half of the cell at
// the most, each at least half of that and what the other leaves, a line at
// the least.
std::vector<std::size_t> DayMarkShares(const Cell& c, const std::vector<DayMark>& marks)
{
    const double share = (c.bottom - c.top) * DAY_MARKS_SHARE - DAY_MARKS_FOOT;
    std::vector<std::size_t> counts;
    double left = share;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double others = i + 1 < marks.size() ? MarkHeight(marks[i + 1]) : 0;
        const double room = i + 1 < marks.size() ? std::max(share / 2, left - others) : left;
        const DayMark& m = marks[i];
        const auto fitting = static_cast<std::size_t>(std::floor(room / m.lineHeight + 1e-9));
        counts.push_back(std::min(m.lines.size(), std::max<std::size_t>(fitting, 1)));
        left -= static_cast<double>(counts.back()) * m.lineHeight;
    }
    return counts;
}

// The day's texts with their first `counts` lines, cut short where lines
// were left out; a text of no lines is left out.
std::vector<DayMark> CutDayMarks(Printer& p, const Cell& c, const std::vector<DayMark>& set,
                                 const std::vector<std::size_t>& counts)
{
    p.SetFontItalic(true);
    std::vector<DayMark> marks;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (counts[i] == 0) continue;
        marks.push_back(set[i]);
        CutDayMark(p, marks.back(), counts[i], MarkRoom(c, marks.back()));
    }
    p.SetFontItalic(false);
    return marks;
}

// The top of the day's texts at the bottom of the cell: the holiday name on
// the cell's last lines, the noted-day text on the lines above it.
double DayMarksTop(const Cell& c, const std::vector<DayMark>& marks)
{
    double lineBottom = c.bottom - DAY_MARKS_FOOT;
    for (const DayMark& m : marks) lineBottom -= MarkHeight(m);
    return lineBottom;
}

// Takes a line from the day text that has the most (the noted-day text's on
// a tie: it is the nearer to the shift lines); when each is down to one, the
// noted-day text's line, then the holiday name's. False when none is left.
bool GiveWay(std::vector<std::size_t>& counts)
{
    std::size_t most = counts.size();
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0 && (most == counts.size() || counts[i] >= counts[most])) most = i;
    if (most == counts.size()) return false;
    --counts[most];
    return true;
}

// The foot of a day's lowest shift line as laid out.
double LowestLine(Printer& p, const DayLayout& l, const std::vector<ShiftLine>& lines)
{
    double lowest = 0;
    for (std::size_t i = 0; i < lines.size() && i < l.y.size(); ++i)
        lowest = std::max(lowest, l.y[i] + LineHeight(p, lines[i], l.size, l.nameSize[i]));
    return lowest;
}

// The day's texts, in italics at the bottom right of its cell: the holiday
// name on the cell's last lines, the noted-day text on the lines above it,
// so that neither is printed over the other.
void PrintDayMarks(Printer& p, const Cell& c, const std::vector<DayMark>& marks)
{
    p.SetFontItalic(true);
    double lineBottom = c.bottom - DAY_MARKS_FOOT;
    for (const DayMark& m : marks) {
        p.SetFontSize(m.size);
        double top = lineBottom - MarkHeight(m);
        lineBottom = top;
        for (const std::string& line : m.lines) {
            PrintAt(p, c.right - m.inset - p.TextWidth(line), top, line);
            top += m.lineHeight;
        }
    }
    p.SetFontItalic(false);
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
        Cell c = CellOfDay(s, d, w, h);
        // The outline as joined strokes: nothing inside is painted.
        p.Line(c.left, c.top, c.right, c.top);
        p.LineTo(c.right, c.bottom);
        p.LineTo(c.left, c.bottom);
        p.LineTo(c.left, c.top);
        p.SetFontName(s.gCalendarFont);
        p.SetFontSize(12);
        p.SetFontBold(false);

        // The day's holiday name and noted-day text take the bottom of the
        // cell, half of it at the most, and its shift lines are fitted above
        // them.
        const std::vector<DayMark> set = SetDayMarks(s, p, d, c, fm.cellSize);
        std::vector<std::size_t> counts = DayMarkShares(c, set);
        std::vector<DayMark> marks = CutDayMarks(p, c, set, counts);
        if (!set.empty()) c.foot = DayMarksTop(c, marks) - CELL_MARGIN;

        p.SetFontSize(fm.cellSize);
        p.SetFillStyle(FILL_TRANSPARENT);
        const double inside = fm.insideAdvance > 0 ? fm.insideAdvance : p.FontSize() / 72;
        const double top = GRID_TOP + 0.05 + 0.0005 + c.row * h;
        std::vector<ShiftLine> lines;
        DayLayout l = ChooseDayLayout(s, p, d, c, top, fm, inside, hideTimes, lines);
        // Shift lines that fit no layout above the texts would cross them:
        // the texts give way first, a line at a time and cut short, down to
        // a line each; names too many or too long for the cell even then
        // take the texts' last lines too, rather than print over them.
        while (!l.fits && LowestLine(p, l, lines) > c.foot && GiveWay(counts)) {
            marks = CutDayMarks(p, c, set, counts);
            c.foot = (marks.empty() ? c.bottom : DayMarksTop(c, marks)) - CELL_MARGIN;
            p.SetFontSize(fm.cellSize);
            l = ChooseDayLayout(s, p, d, c, top, fm, inside, hideTimes, lines);
        }
        PrintDayMarks(p, c, marks);

        for (std::size_t i = 0; i < lines.size(); ++i) {
            p.SetFontSize(l.size);
            if (lines[i].first)
                PrintAt(p, c.left + 0.03 + l.timeColumn - p.TextWidth(lines[i].time), l.y[i], lines[i].time);
            p.SetFontSize(l.nameSize[i]);
            PrintAt(p, c.left + 0.1 + l.timeColumn, l.y[i], lines[i].names);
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
