// The full calendar against the recording printer. On the recorder one page
// unit is 72 points, so positions below are recorded points / 72.
#include "output/full_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "tests/output/busy_calendar.h"
#include "tests/output/marked_calendar.h"
#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

constexpr double W = 10.11 / 7;
constexpr double EPS = 1e-6;

double U(double points)
{
    return points / 72;
}

struct FullCalendarTest : test::PrintFixture {
    void Print() { PrintFullCalendar(s, p); }
    // The first line of shift `shift` of day `day`, as recorded.
    RecordedOp Line(int day, int shift, int slot, int document = 0)
    {
        auto ops = Texts(test::SlotName(day, shift, slot), static_cast<std::size_t>(document));
        if (ops.empty()) {
            ADD_FAILURE() << "no line for " << test::SlotName(day, shift, slot);
            return {};
        }
        return ops[0];
    }
};

TEST_F(FullCalendarTest, FontModesFollowTheBusiestWeekday)
{
    struct Case {
        const char* what;
        std::vector<int> staff;  // agents per shift, every weekday
        bool sixRows;
        const char* hideTimes;
        double size, inside, after;
    };
    const std::vector<Case> cases{
        {"L 8, S 2: mode 1", {4, 4}, false, "0", 9, 8.0 / 72, 10.0 / 72},
        {"L 6, S 3 (L + S - 1 = 8): mode 0", {2, 2, 2}, false, "0", 9, 9.0 / 72, 5.0 / 16},
        {"mode 0 on six rows", {2, 2, 2}, true, "0", 9, 9.0 / 72, 7.0 / 32},
        {"L 5, S 2, times hidden (L + S + 1 = 8): mode -1", {3, 2}, false, "1", 11, 11.0 / 72, 5.0 / 16},
        {"mode -1 on six rows", {3, 2}, true, "1", 11, 11.0 / 72, 7.0 / 32},
        {"L 6, S 2, times hidden (L + S + 1 = 9): mode 0", {3, 3}, false, "1", 9, 9.0 / 72, 5.0 / 16},
        {"L 7, S 2 (L + S - 1 = 8), times shown: mode 0", {4, 3}, false, "0", 9, 9.0 / 72, 5.0 / 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->documents.clear();
        s = WorkingState();
        InitCalendarTables(s);
        s.gLogFile = home.File("Kesta40.log");
        s.gCalendarCopies = "1";
        s.gCalendarHideTimeText = c.hideTimes;
        SetMonth(c.sixRows ? 1 : 3, 2027);
        ASSERT_EQ(s.gSixWeekMonth, c.sixRows ? 1 : 0);
        SetWeek(c.staff);
        Print();
        ASSERT_EQ(device->documents.size(), 1u);
        const int day = 10;
        const RecordedOp first = Line(day, 1, 0), second = Line(day, 1, 1), next = Line(day, 2, 0);
        EXPECT_EQ(first.font.size, c.size);
        EXPECT_FALSE(first.font.italic);
        EXPECT_NEAR(U(second.y1 - first.y1), c.inside, EPS);
        const int lastSlot = c.staff[0] - 1;
        EXPECT_NEAR(U(next.y1 - Line(day, 1, lastSlot).y1), c.after, EPS);
        // The first line sits 0.0505 below the cell's top.
        const double h = 6.75 / (c.sixRows ? 6 : 5);
        const int row = (s.gFirstWeekday + day - 1) / 7;
        EXPECT_NEAR(U(first.y1), 1.05 + row * h + 0.0505, EPS);
    }
}

TEST_F(FullCalendarTest, NineAgentsADayPrintTwoNamesALineAtSixPoints)
{
    SetWeek({3, 3, 3});  // L 9
    s.gCalendarCopies = "2";
    Print();
    ASSERT_EQ(device->documents.size(), 2u);
    const auto pair = Texts(test::SlotName(5, 1, 0) + " / " + test::SlotName(5, 1, 1));
    const auto third = Texts(test::SlotName(5, 1, 2));
    ASSERT_EQ(pair.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(pair[0].font.size, 6);
    EXPECT_NEAR(U(third[0].y1 - pair[0].y1), 8.0 / 72, EPS);
    EXPECT_NEAR(third[0].x1, pair[0].x1, EPS);
    // From day 10 on, a pair beside the day-number box would run under it
    // (0.03 wide): those days print one name a line, still at 6 points.
    EXPECT_TRUE(Texts(test::SlotName(10, 1, 0) + " / " + test::SlotName(10, 1, 1)).empty());
    const RecordedOp first = Line(10, 1, 0), second = Line(10, 1, 1);
    EXPECT_EQ(first.font.size, 6);
    EXPECT_EQ(second.font.size, 6);
    EXPECT_NEAR(U(second.y1 - first.y1), 8.0 / 72, EPS);
    const std::string log = Log();
    std::size_t count = 0;
    for (std::size_t at = 0;
         (at = log.find("Using fontsize 6 for full calendar due to configuration", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 2u) << "once per copy";
}

TEST_F(FullCalendarTest, FourAgentsInModeTwoMakeTwoPairs)
{
    SetWeek({4, 4, 1});  // L 9
    Print();
    const auto second = Texts(test::SlotName(5, 1, 2) + " / " + test::SlotName(5, 1, 3));
    ASSERT_EQ(second.size(), 1u);
}

TEST_F(FullCalendarTest, TimeTextsEndAtTheTimeColumnAndNamesFollowIt)
{
    SetWeek({1, 1});
    s.gShiftText.Set(std::string("9:15am-10am"), 3, 1);  // Wednesday, the wider text
    s.gShiftText.Set(std::string("1pm-2:15pm"), 3, 2);
    Print();
    const int day = 3;  // a Wednesday in the first row
    const double left = 0.25 + 3 * W;
    const double ch = 4.5 / 72;          // 9 points: 4.5 points a character
    const double column = 11 * ch + ch;  // widest time text and a blank
    const auto t1 = Texts("9:15am-10am"), t2 = Texts("1pm-2:15pm");
    ASSERT_FALSE(t1.empty());
    ASSERT_FALSE(t2.empty());
    EXPECT_NEAR(U(t1[0].x1), left + 0.03 + column - 11 * ch, EPS);
    EXPECT_NEAR(U(t2[0].x1) + 10 * ch, left + 0.03 + column, EPS);  // right-aligned
    EXPECT_NEAR(U(Line(day, 1, 0).x1), left + 0.1 + column, EPS);

    // Hidden times: the names start one blank's width plus 0.1 from the edge,
    // and no time text is printed.
    device->documents.clear();
    s.gCalendarHideTimeText = "1";
    Print();
    EXPECT_TRUE(Texts("9:15am-10am").empty());
    EXPECT_NEAR(U(Line(day, 1, 0).x1), left + 0.1 + 5.5 / 72, EPS);  // mode -1: 11 points
}

TEST_F(FullCalendarTest, DayNumbersSitInTheirCellsCornerAndComeLast)
{
    for (const auto& [month, year, rows] : std::vector<std::tuple<int, int, int>>{{3, 2027, 5}, {1, 2027, 6}}) {
        device->documents.clear();
        SetMonth(month, year);
        SetWeek({2});
        Print();
        ASSERT_EQ(device->documents.size(), 1u);
        const auto& ops = device->documents[0].ops;
        const double h = 6.75 / rows;
        const auto notes =
            std::find_if(ops.begin(), ops.end(), [](const RecordedOp& op) { return op.text == "Notes"; });
        ASSERT_NE(notes, ops.end());
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            SCOPED_TRACE(d);
            const int cell = s.gFirstWeekday + d - 1;
            const double right = 0.25 + (cell % 7 + 1) * W, top = 1.05 + (cell / 7) * h;
            const auto number = std::find_if(notes, ops.end(), [&](const RecordedOp& op) {
                return op.kind == RecordedOp::Text && op.text == std::to_string(d);
            });
            ASSERT_NE(number, ops.end());
            // Its white box was drawn just before it.
            const RecordedOp& box = *(number - 1);
            EXPECT_EQ(box.kind, RecordedOp::Box);
            EXPECT_TRUE(box.filled);
            EXPECT_EQ(box.fill, COLOR_WHITE);
            EXPECT_NEAR(U(box.x1), right - 0.25, EPS);
            EXPECT_NEAR(U(box.y1), top, EPS);
            EXPECT_NEAR(U(box.x2), right, EPS);
            EXPECT_NEAR(U(box.y2), top + 0.25, EPS);
            const double width = U(FixedTextWidth(number->font, number->text));
            EXPECT_NEAR(U(number->x1), right - 0.125 - width / 2, EPS);
            EXPECT_NEAR(U(number->y1), top - 0.005 + (0.25 - 12 * 1.2 / 72) / 2, EPS);
            EXPECT_EQ(number->font.size, 12);
        }
    }
}

TEST_F(FullCalendarTest, HolidayAndNotedDayTextsInItalicsAtTheBottomRight)
{
    SetWeek({1});
    s.gHolidayFlag.Set(1, 5);
    s.gHolidayName.Set(std::string("Feast"), 5);
    s.gNotedDayFlag.Set(1, 5);
    s.gNotedDayText.Set(std::string("Audit"), 5);
    s.gSchedule.Set(std::string(), 5, 1, 0);
    Print();
    const double right = 0.25 + 6 * W, bottom = 1.05 + 6.75 / 5;  // day 5: Friday, first row
    const auto feast = Texts("Feast"), audit = Texts("Audit");
    ASSERT_EQ(feast.size(), 1u);
    ASSERT_EQ(audit.size(), 1u);
    // Mode 0 here: 9 points.
    EXPECT_TRUE(feast[0].font.italic);
    EXPECT_EQ(feast[0].font.size, 9);
    EXPECT_NEAR(U(feast[0].x1), right - 0.09 - 5 * 4.5 / 72, EPS);
    EXPECT_NEAR(U(feast[0].y1), bottom - 0.05 - 9 * 1.2 / 72, EPS);
    // A day that is both: the noted-day text on the line above the holiday name.
    EXPECT_NEAR(U(audit[0].x1), right - 0.105 - 5 * 4.5 / 72, EPS);
    EXPECT_NEAR(U(audit[0].y1), bottom - 0.05 - 2 * 9 * 1.2 / 72, EPS);
    EXPECT_TRUE(audit[0].font.italic);
    // The holiday still shows its shift's time text, and the next day's names are upright.
    EXPECT_EQ(Texts("8am-9am").size(), static_cast<std::size_t>(s.DaysInWorkingMonth()));
    EXPECT_FALSE(Line(6, 1, 0).font.italic);
}

// The holiday and noted-day texts take their lines at the bottom of the cell,
// and a day's shift lines are fitted above them: a six-row month whose
// weekdays' names take most of their cells, at 6 points with names too long
// to share a line, and at 9 points. A text wider than its cell gets smaller
// until it fits.
TEST_F(FullCalendarTest, ShiftLinesEndAboveTheHolidayAndNotedDayTexts)
{
    struct Case {
        const char* what;
        void (*fill)(WorkingState&);
        std::vector<int> staff;  // empty: as the fill leaves it
        std::vector<int> days;
    };
    // At 9 points, the 1st gets a noted-day text wider than its cell.
    const std::vector<Case> cases{
        {"noted day, 6 points", test::FillNotedJanuary, {}, {15}},
        {"holiday and noted day, 6 points", test::FillNewYearJanuary, {}, {1}},
        {"noted day, 9 points", test::FillNotedJanuary, {4, 4}, {15, 1}},
        {"holiday on a day with names, 9 points", test::FillNotedJanuary, {4, 4}, {18, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fill(s);
        if (!c.staff.empty()) {
            SetWeek(c.staff);
            s.gNotedDayFlag.Set(1, 1);
            s.gNotedDayText.Set(std::string("A noted day whose text is wider than its cell"), 1);
        }
        device->documents.clear();
        Print();
        ASSERT_EQ(device->documents.size(), 1u);
        const double h = 6.75 / (s.gSixWeekMonth == 1 ? 6 : 5);
        for (const int day : c.days) {
            SCOPED_TRACE(day);
            const int at = s.gFirstWeekday + day - 1;
            const double left = 0.25 + at % 7 * W, right = left + W, top = 1.05 + at / 7 * h, bottom = top + h;
            std::vector<RecordedOp> marks, lines;
            for (const RecordedOp& op : device->documents[0].ops) {
                if (op.kind != RecordedOp::Text || op.text.empty() || op.font.size == 12) continue;
                if (U(op.x1) < left || U(op.x1) >= right || U(op.y1) < top || U(op.y1) >= bottom) continue;
                (op.font.italic ? marks : lines).push_back(op);
            }
            ASSERT_EQ(marks.size(), static_cast<std::size_t>(s.gHolidayFlag(day) + s.gNotedDayFlag(day)));
            ASSERT_FALSE(lines.empty());
            double markTop = bottom;
            for (const RecordedOp& mark : marks) {
                SCOPED_TRACE(mark.text);
                EXPECT_GE(U(mark.x1), left);
                EXPECT_LE(U(mark.x1 + FixedTextWidth(mark.font, mark.text)), right);
                EXPECT_LE(U(mark.y1 + FixedLineHeight(mark.font)), bottom - 0.05 + EPS);
                markTop = std::min(markTop, U(mark.y1));
            }
            if (marks.size() == 2) {
                EXPECT_LE(marks[1].y1 + FixedLineHeight(marks[1].font), marks[0].y1 + EPS) << "one above the other";
            }
            for (const RecordedOp& line : lines) {
                SCOPED_TRACE(line.text);
                EXPECT_LE(U(line.y1 + FixedLineHeight(line.font)), markTop);
            }
        }
    }
}

// A day's cell as printed: its holiday and noted-day lines (italic), top to
// bottom, and its other texts, the day number aside. Every text's box is
// inside the cell, none is printed over another, and the italic lines stand
// below all the others.
struct DayCell {
    double left, right, top, bottom;
    std::vector<RecordedOp> marks, lines;
};

DayCell CheckDayCell(const WorkingState& s, const std::vector<RecordedOp>& ops, int day)
{
    const double h = 6.75 / (s.gSixWeekMonth == 1 ? 6 : 5);
    const int at = s.gFirstWeekday + day - 1;
    DayCell c{0.25 + at % 7 * W, 0.25 + (at % 7 + 1) * W, 1.05 + at / 7 * h, 1.05 + (at / 7 + 1) * h, {}, {}};
    struct Placed {
        RecordedOp op;
        double x2, y2;
    };
    std::vector<Placed> placed;
    for (const RecordedOp& op : ops) {
        if (op.kind != RecordedOp::Text || op.text.empty() || op.font.size == 12) continue;  // title, heads, numbers
        const double x2 = U(op.x1 + FixedTextWidth(op.font, op.text)), y2 = U(op.y1 + FixedLineHeight(op.font));
        // Any text with a part in the cell's row and columns.
        if (U(op.y1) < c.top - EPS || U(op.y1) >= c.bottom || x2 <= c.left || U(op.x1) >= c.right) continue;
        (op.font.italic ? c.marks : c.lines).push_back(op);
        placed.push_back({op, x2, y2});
        SCOPED_TRACE(op.text);
        EXPECT_GE(U(op.x1), c.left - EPS);
        EXPECT_LE(x2, c.right + EPS);
        EXPECT_LE(y2, c.bottom + EPS);
    }
    // Lines one above the other may share a little of their height: in the
    // generous modes a line advances by the font's size, less than its height.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            const double across = std::min(a.x2, b.x2) - std::max(U(a.op.x1), U(b.op.x1));
            const double down = std::min(a.y2, b.y2) - std::max(U(a.op.y1), U(b.op.y1));
            EXPECT_FALSE(across > EPS && down > 0.3 * std::min(a.y2 - U(a.op.y1), b.y2 - U(b.op.y1)))
                << "\"" << a.op.text << "\" and \"" << b.op.text << "\" print over each other";
        }
    std::sort(c.marks.begin(), c.marks.end(), [](const RecordedOp& a, const RecordedOp& b) { return a.y1 < b.y1; });
    for (const RecordedOp& line : c.lines)
        for (const RecordedOp& mark : c.marks) {
            EXPECT_LE(line.y1 + FixedLineHeight(line.font), mark.y1 + EPS)
                << "\"" << line.text << "\" reaches the day's text \"" << mark.text << "\"";
        }
    return c;
}

std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// A holiday name or noted-day text that does not fit its cell on one line at
// the smallest size goes on as many lines as its words take at that size,
// each ending where the one-line text would, the holiday name's below the
// noted-day text's; a word longer than the cell's width is parted between its
// characters (whole characters of two bytes too); the day's shift lines are
// fitted above. Texts that would take more than half the cell are cut short
// there, each keeping at least half of that half.
TEST_F(FullCalendarTest, DayTextsTooWideForOneLineWrapInsideTheirCell)
{
    const std::string overlong = [] {
        std::string t;
        while (t.size() < 900) t += test::LONG_NOTE + " ";
        return t;
    }();
    struct Case {
        const char* what;
        int month;  // of 2027: 3 has five rows, 1 six
        std::vector<int> staff;
        std::string holiday, noted;  // one longer than 300 characters is cut short
    };
    const std::vector<Case> cases{
        {"a long note at 9 points, six rows", 1, {2, 2, 2}, "", test::LONG_NOTE},
        {"a long holiday at 9 points", 3, {2, 2, 2}, test::LONG_HOLIDAY, ""},
        {"both on a day of eight names at 9 points", 3, {4, 4}, test::LONG_HOLIDAY, test::LONG_NOTE},
        {"a word of 150 letters, six rows", 1, {2, 2, 2}, "", test::LONG_WORD},
        {"both at 6 points", 3, {3, 3, 3}, test::LONG_WORD, test::LONG_NOTE},
        {"too long for half the cell", 1, {3, 3, 3}, overlong, overlong},
        {"a holiday too long beside a short note", 3, {2, 2, 2}, overlong, "Audit"},
    };
    const int day = 20;  // a Wednesday in January, a Saturday in March
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMonth(c.month, 2027);
        SetWeek(c.staff);
        s.gHolidayFlag.Reset();
        s.gNotedDayFlag.Reset();
        if (!c.holiday.empty()) {
            s.gHolidayFlag.Set(1, day);
            s.gHolidayName.Set(c.holiday, day);
        }
        if (!c.noted.empty()) {
            s.gNotedDayFlag.Set(1, day);
            s.gNotedDayText.Set(c.noted, day);
        }
        device->documents.clear();
        Print();
        ASSERT_EQ(device->documents.size(), 1u);
        const DayCell cell = CheckDayCell(s, device->documents[0].ops, day);
        std::size_t names = 0;
        for (const RecordedOp& line : cell.lines)
            names += line.text.find("am-") != std::string::npos
                         ? 0
                         : 1 + static_cast<std::size_t>(std::count(line.text.begin(), line.text.end(), '/'));
        EXPECT_EQ(names, static_cast<std::size_t>(std::accumulate(c.staff.begin(), c.staff.end(), 0)))
            << "every name of the day";

        // The holiday name's lines end 0.09 from the cell's right line, the
        // noted-day text's 0.105, above them; together they are each text's
        // words in order.
        double height = 0, holidayTop = cell.bottom;
        std::size_t taken = 0;
        for (const auto& [text, inset] : {std::pair{c.holiday, 0.09}, std::pair{c.noted, 0.105}}) {
            if (text.empty()) continue;
            SCOPED_TRACE(text.substr(0, 20));
            std::string printed;
            std::size_t lines = 0;
            for (const RecordedOp& line : cell.marks) {
                if (std::abs(U(line.x1 + FixedTextWidth(line.font, line.text)) - (cell.right - inset)) > EPS) continue;
                ++lines;
                height += U(FixedLineHeight(line.font));
                printed += WithoutBlanks(line.text);
                EXPECT_GE(line.font.size, MIN_SHRINK_POINTS);
                if (inset == 0.09)
                    holidayTop = std::min(holidayTop, U(line.y1));
                else
                    EXPECT_LE(U(line.y1 + FixedLineHeight(line.font)), holidayTop + EPS) << "below the holiday name";
            }
            taken += lines;
            EXPECT_GE(lines, text.size() > 100 ? 2u : 1u);
            if (text.size() > 300) {
                ASSERT_GE(printed.size(), 3u);
                EXPECT_EQ(printed.substr(printed.size() - 3), "...");
                EXPECT_EQ(WithoutBlanks(text).find(printed.substr(0, printed.size() - 3)), 0u);
            } else {
                EXPECT_EQ(printed, WithoutBlanks(text));
            }
        }
        EXPECT_EQ(taken, cell.marks.size());
        EXPECT_LE(height, (cell.bottom - cell.top) / 2 - 0.05 + EPS) << "the texts take more than half the cell";
    }
}

// What a day's holiday name or noted-day text printed as, blanks left out:
// its lines that end `inset` from the cell's right line, top to bottom.
std::string PrintedMark(const DayCell& cell, double inset)
{
    std::string printed;
    for (const RecordedOp& line : cell.marks)
        if (std::abs(U(line.x1 + FixedTextWidth(line.font, line.text)) - (cell.right - inset)) <= EPS)
            printed += WithoutBlanks(line.text);
    return printed;
}

// A text printed whole, or its start cut short with "...".
void ExpectWholeOrCutShort(const std::string& text, const std::string& printed)
{
    SCOPED_TRACE(text.substr(0, 20));
    if (printed == WithoutBlanks(text)) return;
    ASSERT_GE(printed.size(), 3u) << "neither whole nor cut short";
    EXPECT_EQ(printed.substr(printed.size() - 3), "...");
    EXPECT_EQ(WithoutBlanks(text).find(printed.substr(0, printed.size() - 3)), 0u) << printed;
}

// A Saturday holiday of six shifts whose fourteen slots are empty, two names
// a line, under a holiday name and a noted-day text of any length: when the
// time texts cannot fit above the day's texts at the smallest size, the
// texts give way, cut shorter with "...", and no time text reaches them. The
// day of the fault (160 and 330 characters, and both at 200), then a table of
// lengths, on five and six rows.
TEST_F(FullCalendarTest, DayTextsGiveWayBeforeTheDutiesCrossThem)
{
    struct Case {
        std::size_t holiday, noted;
    };
    std::vector<Case> cases{{160, 330}, {200, 200}};
    for (const std::size_t holiday : {1, 12, 40, 100, 160, 250, 400})
        for (const std::size_t noted : {0, 1, 30, 90, 200, 330, 400}) cases.push_back({holiday, noted});
    for (const int month : {3, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE("month " + std::to_string(month) + ", holiday " + std::to_string(c.holiday) + ", noted " +
                         std::to_string(c.noted));
            const std::string holiday = test::DayTextOfLength(c.holiday), noted = test::DayTextOfLength(c.noted);
            const int day = test::FillSaturdayHoliday(s, month, holiday, noted);
            device->documents.clear();
            Print();
            ASSERT_EQ(device->documents.size(), 1u);
            const DayCell cell = CheckDayCell(s, device->documents[0].ops, day);
            std::vector<std::string> times;
            for (const RecordedOp& line : cell.lines) times.push_back(line.text);
            EXPECT_EQ(times, (std::vector<std::string>{"6am-8am", "7am-3pm", "8am-4:30pm", "9am-5pm", "9:30am-6pm",
                                                       "10am-6:30pm"}));
            ExpectWholeOrCutShort(holiday, PrintedMark(cell, 0.09));
            if (!noted.empty()) ExpectWholeOrCutShort(noted, PrintedMark(cell, 0.105));
            if (c.holiday <= 12) {
                EXPECT_EQ(PrintedMark(cell, 0.09), WithoutBlanks(holiday)) << "a short text stays whole";
            }
        }
}

// A holiday that keeps its twenty-four names, too long to share a line even
// at the smallest size, and so taller than half its cell at any size: its
// texts give way to them, a line at a time, rather than be printed over, as
// far as it takes: on five rows each keeps a line at the least; on six even
// a line each is too much, and the noted-day text is left out.
TEST_F(FullCalendarTest, DayTextsGiveWayToDutiesTallerThanHalfTheCell)
{
    const std::string name = "Montgomery-Clarke-Wojciechowska (Bartholomew)";
    for (const int month : {3, 1})
        for (const std::size_t length : {20, 160, 400}) {
            SCOPED_TRACE("month " + std::to_string(month) + ", texts of " + std::to_string(length));
            const std::string text = test::DayTextOfLength(length);
            const int day = test::FillSaturdayHoliday(s, month, text, text);
            for (int sh = 1; sh <= 6; ++sh) {
                s.gShiftStaff.Set(3, 6, sh);
                for (int k = 0; k <= 3; ++k) s.gSchedule.Set(name + std::to_string(sh * 4 + k), day, sh, k);
            }
            device->documents.clear();
            Print();
            ASSERT_EQ(device->documents.size(), 1u);
            const DayCell cell = CheckDayCell(s, device->documents[0].ops, day);
            std::size_t names = 0;
            for (const RecordedOp& line : cell.lines)
                for (std::size_t at = 0; (at = line.text.find(name, at)) != std::string::npos; ++at) ++names;
            EXPECT_EQ(names, 24u) << "every name of the day";
            ExpectWholeOrCutShort(text, PrintedMark(cell, 0.09));
            const std::string noted = PrintedMark(cell, 0.105);
            if (month == 3) {
                ExpectWholeOrCutShort(text, noted);
            } else {
                EXPECT_EQ(noted, "") << "six rows: at a line each, the noted-day text gives way first";
            }
        }
}

// A shift's first line whose names got smaller on their own to fit its width
// keeps its time text at the day's size: the line is fitted by that, its
// tallest text, so that the time text does not reach the noted-day text
// below it (or the cell's bottom line). Five shifts, the last of one agent
// with a long name.
TEST_F(FullCalendarTest, ALineIsFittedByItsTallestText)
{
    SetMonth(1, 2027);
    SetWeek({2, 2, 1, 1, 1});  // mode 1: 9 points
    const int day = 20;
    s.gSchedule.Set(std::string("Montgomery-Clarke (Chr.)"), day, 5, 0);
    s.gNotedDayFlag.Set(1, day);
    s.gNotedDayText.Set(std::string("Audit week"), day);
    Print();
    ASSERT_EQ(device->documents.size(), 1u);
    const DayCell cell = CheckDayCell(s, device->documents[0].ops, day);
    ASSERT_EQ(cell.marks.size(), 1u);
    ASSERT_EQ(cell.lines.size(), 12u);
}

// In the busy months' mode two names share a line only when both are there:
// an empty slot, or one blanked for the print, leaves no " / " behind, and a
// holiday's empty shifts print their time texts alone.
TEST_F(FullCalendarTest, TwoNamesShareALineOnlyWhenBothAreThere)
{
    struct Case {
        const char* what;
        std::string first, second, printed;
    };
    const std::string blanked(10, ' ');
    const std::vector<Case> cases{
        {"both there", "Ames", "Boyd", "Ames / Boyd"},   {"the second empty", "Ames", "", "Ames"},
        {"the first empty", "", "Boyd", "Boyd"},         {"both empty", "", "", ""},
        {"the second blanked", "Ames", blanked, "Ames"}, {"the first blanked", blanked, "Boyd", "Boyd"},
    };
    const int day = 5;  // a Friday in the first row: a pair fits beside the day-number box
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWeek({3, 3, 3});  // L 9: two names a line
        s.gSchedule.Set(c.first, day, 2, 0);
        s.gSchedule.Set(c.second, day, 2, 1);
        device->documents.clear();
        Print();
        // Day 5's first line of the second shift: the fifth time text of its
        // kind on the page, and what is printed beside it.
        const auto& ops = device->documents.at(0).ops;
        std::vector<RecordedOp> times;
        std::copy_if(ops.begin(), ops.end(), std::back_inserter(times),
                     [](const RecordedOp& op) { return op.text == "9am-10am"; });
        ASSERT_GE(times.size(), static_cast<std::size_t>(day));
        const RecordedOp time = times[day - 1];
        const double right = 0.25 + ((s.gFirstWeekday + day - 1) % 7 + 1) * W;
        std::vector<std::string> beside;
        for (const RecordedOp& op : ops)
            if (op.kind == RecordedOp::Text && op.y1 == time.y1 && op.x1 > time.x1 && U(op.x1) < right)
                beside.push_back(op.text);
        EXPECT_EQ(beside, c.printed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.printed});
    }

    // A holiday, its slots empty: its time texts and nothing after them.
    SetWeek({3, 3, 3});
    s.gHolidayFlag.Set(1, day);
    s.gHolidayName.Set(std::string("Feast"), day);
    for (int sh = 1; sh <= 3; ++sh)
        for (int k = 0; k <= 2; ++k) s.gSchedule.Set(std::string(), day, sh, k);
    device->documents.clear();
    Print();
    for (const RecordedOp& op : device->documents.at(0).ops) {
        if (op.kind != RecordedOp::Text || op.text.find('/') == std::string::npos) continue;
        SCOPED_TRACE(op.text);
        EXPECT_NE(op.text.front(), ' ');
        EXPECT_NE(op.text.front(), '/');
        EXPECT_NE(op.text.back(), ' ');
        EXPECT_NE(op.text.back(), '/');
    }
    EXPECT_EQ(Texts("8am-9am").size(), static_cast<std::size_t>(s.DaysInWorkingMonth()));
}

TEST_F(FullCalendarTest, AWeekdayWithoutShiftsShowsOnlyItsNumber)
{
    SetWeek({1});
    s.gShiftCount.Set(0, 0);  // Sundays: no shifts
    Print();
    const auto& ops = device->documents.at(0).ops;
    const double left = 0.25, right = 0.25 + W, top = 1.05 + 6.75 / 5;  // day 7: Sunday, second row
    for (const RecordedOp& op : ops) {
        if (op.kind != RecordedOp::Text) continue;
        const bool inside = U(op.x1) >= left && U(op.x1) < right - 0.25 && U(op.y1) >= top && U(op.y1) < top + 6.75 / 5;
        EXPECT_FALSE(inside) << op.text;
    }
}

TEST_F(FullCalendarTest, CopiesFollowTheSetting)
{
    SetWeek({1});
    struct Case {
        std::string setting;
        std::size_t documents;
        std::string after;
    };
    const std::vector<Case> cases{
        {"0", 1, "1"},
        {"", 1, "1"},
        {"abc", 1, "1"},
        {"2.5", 2, "2.5"},
        {"-1", 0, "-1"},
        {"3 copies", 3, "3 copies"},
        {"100000", 99, "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        device->documents.clear();
        s.gCalendarCopies = c.setting;
        Print();
        EXPECT_EQ(device->documents.size(), c.documents);
        EXPECT_EQ(s.gCalendarCopies, c.after);
        for (const auto& doc : device->documents) {
            EXPECT_EQ(doc.orientation, ORIENTATION_LANDSCAPE);
            EXPECT_EQ(doc.title, "Full calendar");
        }
    }
    EXPECT_NE(Log().find("Calendar Copies asks for more than 99 copies; printing 99"), std::string::npos);
}

TEST_F(FullCalendarTest, TitleAndNotesShrinkToFitAndStopAtTheFloor)
{
    SetWeek({1});
    struct Case {
        std::string title, notes;
        double titleSize, notesSize;
    };
    // Fixed measure: a character is half the size wide.
    const std::vector<Case> cases{
        {std::string(59, 'T'), std::string(142, 'N'), 24, 10},   // 9.83 and 9.86 wide: fit as they are
        {std::string(60, 'T'), std::string(146, 'N'), 23, 9},    // 10 and 10.14: one point less
        {std::string(2000, 'T'), std::string(2000, 'N'), 4, 4},  // never fit: the floor
    };
    for (const Case& c : cases) {
        device->documents.clear();
        s.gCalendarTitle = c.title;
        s.gCalendarNotes = c.notes;
        Print();
        const auto title = Texts(c.title), notes = Texts(c.notes);
        ASSERT_EQ(title.size(), 1u);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(title[0].font.size, c.titleSize);
        EXPECT_EQ(notes[0].font.size, c.notesSize);
        const double width = U(FixedTextWidth(title[0].font, c.title));
        EXPECT_NEAR(U(title[0].x1), 0.25 + (10.11 - width) / 2, EPS);
        EXPECT_NEAR(U(title[0].y1), 0.445 - c.titleSize * 1.2 / 72 / 2, EPS);
        EXPECT_NEAR(U(notes[0].y1), 7.865, EPS);
    }
}

TEST_F(FullCalendarTest, FirstNameLabels)
{
    s.gAgentCount = 2;
    s.ResetAgentTables();
    s.gAgentDisplayName.Set(std::string("Smith (J.)"), 1);
    s.gAgentFirstDisplayName.Set(std::string("John"), 1);
    s.gAgentDisplayName.Set(std::string("Smith (P.)"), 2);
    s.gAgentFirstDisplayName.Set(std::string("Pat"), 2);
    struct Case {
        const char* flag;
        std::string cell, printed;
    };
    const std::vector<Case> cases{
        {"1", "Smith (P.)", "Pat"},
        {"1", "Jones", ""},
        {"1", "", ""},
        {"1", std::string(10, ' '), ""},
        {"1", LEAVE_EMPTY, ""},
        {"0", "Smith (P.)", "Smith (P.)"},
        {"", "Smith (J.)", "Smith (J.)"},
        {"2", "Smith (J.)", "Smith (J.)"},
    };
    for (const Case& c : cases) {
        s.gCalendarUseFirstName = c.flag;
        EXPECT_EQ(modGetDesiredName(s, c.cell), c.printed) << c.flag << " " << c.cell;
    }
}

TEST_F(FullCalendarTest, StatusAndLog)
{
    SetWeek({1});
    Print();
    EXPECT_EQ(hub.calls, std::vector<std::string>{"status Printing the full calendar . . ."});
    EXPECT_NE(Log().find("Printing the full calendar"), std::string::npos);
    EXPECT_EQ(printerLog, std::vector<std::string>{"Full calendar printed to Recorder"});
}

// Months whose lines fit their cells print as they always have: every
// operation of these pages, as recorded, hashes to the value the layout gave
// before text was fitted to the cells, but for the six-row month's holiday,
// whose last line would run over its name and is fitted above it instead.
// The pages are written to KESTA_CALENDAR_DUMP when it is set, to be compared
// with an older build.
TEST_F(FullCalendarTest, MonthsThatFitPrintAsBefore)
{
    std::string dump;
    const auto record = [&] {
        for (const auto& doc : device->documents)
            for (const RecordedOp& op : doc.ops) {
                char line[512];
                std::snprintf(line, sizeof line, "%d %.6f %.6f %.6f %.6f %s %.4f %d %d %d %d %d %d|", op.kind, op.x1,
                              op.y1, op.x2, op.y2, op.font.name.c_str(), op.font.size, op.font.bold, op.font.italic,
                              op.filled, op.fill.r, op.fill.g, op.fill.b);
                dump += line + op.text + "\n";
            }
        device->documents.clear();
    };
    // Short names: "K<slot><shift>".
    const auto shortNames = [&] {
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            const int wd = s.WeekdayOfDay(d);
            for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
                for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                    s.gSchedule.Set("K" + std::to_string(k) + std::to_string(sh), d, sh, k);
        }
    };

    SetWeek({2, 2, 2});  // mode 0, five rows
    Print();
    record();

    SetMonth(1, 2027);  // six rows
    SetWeek({4, 4});    // mode 1
    s.gHolidayFlag.Set(1, 12);
    s.gHolidayName.Set(std::string("Feast"), 12);
    Print();
    record();

    SetWeek({3, 3, 3});  // mode 2
    shortNames();
    s.gNotedDayFlag.Set(1, 20);
    s.gNotedDayText.Set(std::string("Audit"), 20);
    Print();
    record();

    SetMonth(3, 2027);
    SetWeek({3, 2});  // times hidden: mode -1
    s.gCalendarHideTimeText = "1";
    Print();
    record();

    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char ch : dump) hash = (hash ^ ch) * 1099511628211ull;
    if (const char* out = std::getenv("KESTA_CALENDAR_DUMP")) test::WriteAll(out, dump);
    EXPECT_EQ(hash, 17492535845046402141ull) << "the pages of months that fit have changed";
}

// The busy months' pages, days that fit at the smallest size or below it
// alike, as they were before their layout was made to measure less.
TEST_F(FullCalendarTest, BusyMonthsPrintAsBefore)
{
    std::string dump;
    for (void (*fill)(WorkingState&) : {test::FillBusyMonth, test::FillGeneratedMonth})
        for (const char* hide : {"0", "1"}) {
            fill(s);
            s.gCalendarHideTimeText = hide;
            device->documents.clear();
            Print();
            for (const auto& doc : device->documents)
                for (const RecordedOp& op : doc.ops) {
                    char line[512];
                    std::snprintf(line, sizeof line, "%d %.6f %.6f %.6f %.6f %.4f %d|", op.kind, op.x1, op.y1, op.x2,
                                  op.y2, op.font.size, op.font.italic);
                    dump += line + op.text + "\n";
                }
        }
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char ch : dump) hash = (hash ^ ch) * 1099511628211ull;
    EXPECT_EQ(hash, 16642715194325138075ull) << "the pages of the busy months have changed";
}

// The busy months on the recorder: every name of a day and every time text is
// printed whole in that day's cell, left of its right line, clear of the
// day-number box and above its bottom line. The busy January fits at 4 points
// or more; the generated month's days, whose long names fit no line with a
// partner and whose single lines are then taller than the cell at 4 points,
// go smaller as a whole, down to 2 points at the most.
TEST_F(FullCalendarTest, EveryNameOfABusyMonthStaysInsideItsCell)
{
    struct Month {
        void (*fill)(WorkingState&);
        double smallest;  // points
    };
    for (const Month month : {Month{test::FillBusyMonth, 4}, Month{test::FillGeneratedMonth, 2}})
        for (const char* hide : {"0", "1"}) {
            month.fill(s);
            const double h = 6.75 / (s.gSixWeekMonth == 1 ? 6 : 5);
            SCOPED_TRACE(s.gCurrentMonth);
            SCOPED_TRACE(std::string("times hidden: ") + hide);
            device->documents.clear();
            s.gCalendarHideTimeText = hide;
            Print();
            ASSERT_EQ(device->documents.size(), 1u);
            std::map<int, std::vector<std::string>> printed;
            std::map<int, int> times;
            for (const RecordedOp& op : device->documents[0].ops) {
                if (op.kind != RecordedOp::Text || op.font.size == 12) continue;  // title, heads and day numbers
                const double x = U(op.x1), y = U(op.y1);
                if (y < 1.05 || y >= 1.05 + 6.75) continue;  // the notes
                const int column = static_cast<int>((x - 0.25) / W), row = static_cast<int>((y - 1.05) / h);
                const int day = row * 7 + column - s.gFirstWeekday + 1;
                const double left = 0.25 + column * W, right = left + W, top = 1.05 + row * h, bottom = top + h;
                const double width = U(FixedTextWidth(op.font, op.text)), height = U(FixedLineHeight(op.font));
                SCOPED_TRACE(op.text);
                EXPECT_GE(op.font.size, month.smallest);
                EXPECT_GE(x, left);
                EXPECT_LE(x + width, right);
                EXPECT_LE(y + height, bottom);
                const bool besideBox = y < top + 0.25;
                if (besideBox) {
                    EXPECT_LE(x + width, right - 0.25);
                }
                if (op.text.find("am-") != std::string::npos || op.text.find("pm-") != std::string::npos) {
                    ++times[day];
                    continue;
                }
                for (std::size_t at = 0;;) {
                    const std::size_t slash = op.text.find(" / ", at);
                    printed[day].push_back(op.text.substr(at, slash - at));
                    if (slash == std::string::npos) break;
                    at = slash + 3;
                }
            }
            for (auto [day, names] : test::NamesByDay(s)) {
                SCOPED_TRACE(day);
                std::sort(names.begin(), names.end());
                std::sort(printed[day].begin(), printed[day].end());
                EXPECT_EQ(printed[day], names);
                EXPECT_EQ(times[day], *hide == '1' ? 0 : s.gShiftCount(s.WeekdayOfDay(day)));
            }
        }
}

}  // namespace
}  // namespace kesta
