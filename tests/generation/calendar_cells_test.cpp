/*
 * Checks how a day's calendar cell is built. CalendarCellText puts a day's slots two to a line,
 * joined by a slash, and ends each shift's names with a carriage return. It pads a holiday's name
 * or a note so that it lands on the sixth line. LayOutCell fits such lines into a cell box by
 * wrapping, then shrinking the font toward a floor, and cuts text only as a last resort.
 * CalendarCellToolTip gives the whole text without the padding, and a fake font measure makes
 * every width an exact number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "generation/calendar_cells.h"

namespace kesta {
namespace {

// A month whose day 1 is a Saturday; Saturdays have one shift of each staff size.
WorkingState SaturdayMonth()
{
    WorkingState s;
    s.gFirstWeekday = 6;
    s.gShiftCount.Set(4, 6);
    // The staff table holds one less than a shift's agents, so shift n gets slots 0 to n-1 and
    // holds names A up to the nth name.
    for (int shift = 1; shift <= 4; ++shift) s.gShiftStaff.Set(shift - 1, 6, shift);
    const char* names[] = {"A", "B", "C", "D"};
    for (int shift = 1; shift <= 4; ++shift)
        for (int k = 0; k < shift; ++k) s.gSchedule.Set(std::string(names[k]), 1, shift, k);
    return s;
}

TEST(CalendarCells, SlotsJoinInPairsAndEveryShiftEndsTheLine)
{
    WorkingState s = SaturdayMonth();
    // Shift 3's three names split into "A/B" and "C" on its own line, so shifts of 1, 2, 3 and 4
    // agents make six lines.
    EXPECT_EQ(CalendarCellText(s, 1), "A\rA/B\rA/B\rC\rA/B\rC/D\r");
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 1, 2, 1);
    s.gSchedule.Set(std::string(), 1, 3, 0);
    // A LEAVE_EMPTY slot shows as its text, while an empty slot leaves its side of the pair blank
    // and gives "/B".
    EXPECT_EQ(CalendarCellText(s, 1), "A\rA/Leave empty\r/B\rC\rA/B\rC/D\r");
}

TEST(CalendarCells, HolidaysAndNotes)
{
    WorkingState s = SaturdayMonth();
    s.gNotedDayFlag.Set(1, 1);
    s.gNotedDayText.Set(std::string("Audit"), 1);
    // Six lines of names already: the note follows directly.
    EXPECT_EQ(CalendarCellText(s, 1), "A\rA/B\rA/B\rC\rA/B\rC/D\rAudit");

    s.gShiftCount.Set(1, 6);
    // One shift gives "A" and its break, and four padding breaks then put the note on the sixth
    // line.
    EXPECT_EQ(CalendarCellText(s, 1), "A\r\r\r\r\rAudit");

    // A holiday shows its name alone, unless agents were kept on it: then
    // they show too, the name where the note stood. The note never shows.
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayName.Set(std::string("Harvest Day"), 1);
    EXPECT_EQ(CalendarCellText(s, 1), "A\r\r\r\r\rHarvest Day");
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 1, 1, 0);  // nobody's shift
    // On a holiday a LEAVE_EMPTY slot counts as nobody, so only the padding and the holiday's name
    // remain.
    EXPECT_EQ(CalendarCellText(s, 1), "\r\r\r\r\rHarvest Day");
    s.gSchedule.Set(std::string(), 1, 1, 0);
    EXPECT_EQ(CalendarCellText(s, 1), "\r\r\r\r\rHarvest Day");

    // Day 2 is a Sunday with no shifts: only the note.
    s.gNotedDayFlag.Set(1, 2);
    s.gNotedDayText.Set(std::string("Quiet"), 2);
    EXPECT_EQ(CalendarCellText(s, 2), "\r\r\r\r\rQuiet");
    // Cells count from 0 at the first row's Sunday, so day d sits in cell d - 1 + first weekday:
    // 31 - 1 + 6 = 36, and cell 6 holds day 1.
    EXPECT_EQ(CalendarCellOfDay(s, 31), 36);
    EXPECT_EQ(CalendarDayOfCell(s, 6), 1);
}

// A font of 6 pixels a character and 13 pixels a line at 8.25 points,
// scaled by the size; the cell of the calendar view: 76 pixels wide, 60 on
// the day number's row, 57 high.
CellMeasure FakeMeasure()
{
    CellMeasure m;
    m.width = [](std::string_view text, double points) {
        int chars = 0;
        for (unsigned char ch : text)
            if ((ch & 0xC0) != 0x80) ++chars;
        return static_cast<int>(std::lround(chars * 6 * points / 8.25));
    };
    // At 7 points a character is 6 * 7 / 8.25 ≈ 5.09 pixels and a line rounds to 11; at 6 points
    // they are about 4.36 and 9.
    m.lineHeight = [](double points) { return static_cast<int>(std::lround(points * 13 / 8.25)); };
    return m;
}
// Being 57 pixels high, the box holds 4 lines of 13 pixels at 8.25 points, 5 lines of 11 at 7
// points and 6 lines of 9 at 6 points.
const CellBox kBox{76, 60, 57};

CellContent Names(std::vector<std::string> lines)
{
    CellContent c;
    c.nameLines = std::move(lines);
    return c;
}

// A holiday's name (no names) or a noted day's text after the names.
CellContent WithText(std::vector<std::string> names, std::string text)
{
    CellContent c = Names(std::move(names));
    // The text is padded to the sixth line, as in CalendarCellText; five or more name lines get no
    // padding.
    c.padding = std::max(0, 5 - static_cast<int>(c.nameLines.size()));
    c.text = std::move(text);
    c.hasText = true;
    return c;
}

TEST(CalendarCells, LayoutKeepsEveryNameAndShrinksBeforeCutting)
{
    const std::string ell = ELLIPSIS;
    struct Case {
        const char* name;
        CellContent content;
        CellBox box;
        CellLayout expected;
    };
    // Worked widths: "Vanderbergstrom" has 15 characters, 90 pixels at 8.25 points and 76 at 7, so
    // at 7 it fits the full width but not the 60 beside the number and moves down. With six more
    // lines there is no room below, so at 6 points 12 letters plus the ellipsis round to 57
    // pixels, which fit on the first row. "Inventory count" would take 90 pixels, so the note
    // breaks after "Inventory".
    const Case cases[] = {
        {"the design's layout where it fits",
         WithText({"A/B"}, "Audit"),
         {76, 60, 200},
         {8.25, {"A/B", "", "", "", "", "Audit"}, false}},
        {"a holiday's name moves up before the font shrinks",
         WithText({}, "Labor Day"),
         kBox,
         {8.25, {"Labor Day"}, false}},
        {"the note follows the names", WithText({"A/B"}, "Audit"), kBox, {8.25, {"A/B", "Audit"}, false}},
        {"five lines shrink to 7 points",
         Names({"A/B", "C", "D/E", "F/G", "H"}),
         kBox,
         {7, {"A/B", "C", "D/E", "F/G", "H"}, false}},
        {"a line breaks only after a name's slash",
         Names({"Ames/Bo", "Smith (J.)/Jones"}),
         kBox,
         {8.25, {"Ames/Bo", "Smith (J.)/", "Jones"}, false}},
        {"the first line leaves room for the number",
         Names({"Abcdefgh/Kl", "Abcdefgh/Kl"}),
         kBox,
         {8.25, {"Abcdefgh/", "Kl", "Abcdefgh/Kl"}, false}},
        {"a name too wide beside the number starts on the next line",
         Names({"Abcdefghijk/Bo", "C"}),
         kBox,
         {8.25, {"", "Abcdefghijk/", "Bo", "C"}, false}},
        {"so does a holiday's first word",
         WithText({}, "Thanksgiving Day"),
         kBox,
         {8.25, {"", "Thanksgiving", "Day"}, false}},
        {"a long name shrinks and moves down rather than being cut",
         Names({"Vanderbergstrom"}),
         kBox,
         {7, {"", "Vanderbergstrom"}, false}},
        {"without room below, the long first name is cut",
         Names({"Vanderbergstrom", "A", "B", "C", "D", "E"}),
         kBox,
         {6, {"Vanderbergst" + ell, "A", "B", "C", "D", "E"}, true}},
        {"a note wraps at its blanks",
         WithText({"A"}, "Inventory count all day"),
         kBox,
         {8.25, {"A", "Inventory", "count all", "day"}, false}},
        {"beyond the floor: what fits and an ellipsis",
         Names({"A/B", "C/D", "E/F", "G/H", "I/J", "K/L", "M/N", "O/P"}),
         kBox,
         {6, {"A/B", "C/D", "E/F", "G/H", "I/J", "K/L" + ell}, true}},
        {"a name wider than the cell even at the floor",
         Names({"Wolfeschlegelsteinhausen"}),
         kBox,
         {6, {"Wolfeschlege" + ell}, true}},
        {"nothing at all", CellContent{}, kBox, {8.25, {}, false}},
    };
    for (const Case& c : cases) {
        const CellLayout got = LayOutCell(c.content, c.box, FakeMeasure());
        EXPECT_EQ(got.points, c.expected.points) << c.name;
        EXPECT_EQ(got.lines, c.expected.lines) << c.name;
        EXPECT_EQ(got.cut, c.expected.cut) << c.name;
    }
}

TEST(CalendarCells, ToolTipHoldsTheWholeTextWithoutThePadding)
{
    WorkingState s = SaturdayMonth();
    s.gNotedDayFlag.Set(1, 1);
    s.gNotedDayText.Set(std::string("Audit"), 1);
    s.gShiftCount.Set(2, 6);
    // Lines join with newlines and the padding breaks are dropped; on a holiday the kept names
    // stay and the holiday's name takes the note's place.
    EXPECT_EQ(CalendarCellToolTip(CalendarCellContent(s, 1)), "A\nA/B\nAudit");
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayName.Set(std::string("Harvest Day"), 1);
    EXPECT_EQ(CalendarCellToolTip(CalendarCellContent(s, 1)), "A\nA/B\nHarvest Day");
    s.gShiftCount.Set(0, 6);
    EXPECT_EQ(CalendarCellToolTip(CalendarCellContent(s, 1)), "Harvest Day");
}

}  // namespace
}  // namespace kesta
