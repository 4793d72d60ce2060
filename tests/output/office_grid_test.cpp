// The office grid against the recording printer. The recorder's landscape
// area is 10.61 by 8.159722 inches and the grid scales it to 10.58681 by
// 8.159722 units, so a unit is 72 points down and a little more across.
#include "output/office_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

// The recorder's 10.61 inches across span 10.58681 units, so a unit across is about 72.16 points;
// recorded points are divided by KX or KY to get grid units back.
constexpr double KX = 10.61 * 72 / 10.58681;  // points per unit across
constexpr double KY = 72;
// Positions come back through non-integral scales, so they are compared within a millionth of a
// unit.
constexpr double EPS = 1e-6;

struct OfficeGridTest : test::PrintFixture {
    OfficeGridTest()
    {
        s.gGridTitle = "March 2027 Kesta Schedule";
        s.gGridNotes = "Notes";
        s.gGridFont = "Arial";
        s.gGridCopies = "1";
    }

    void Print() { PrintOfficeGrid(s, p); }

    // Character width of the fixed measure, in units across.
    static double CharWidth(double points) { return points / 2 / KX; }

    // Reads with at(), so asking for a document that was never printed throws and fails the test
    // rather than yielding nothing.
    std::vector<RecordedOp> Ops(RecordedOp::Kind kind, std::size_t document = 0) const
    {
        std::vector<RecordedOp> found;
        for (const RecordedOp& op : device->documents.at(document).ops)
            if (op.kind == kind) found.push_back(op);
        return found;
    }
};

// The grey boxes are the schedule's duties: one per agent and worked day,
// agents kept on a holiday included, none for a slot that names no agent.
TEST_F(OfficeGridTest, GreyBoxesAreTheDutiesOfEachAgentAndDay)
{
    AddAgents(4);
    for (int wd = 0; wd <= 6; ++wd) {
        // The staff value is one less than the agents, as in SetWeek: 1 gives shift 1 two slots, 0
        // gives shift 2 one.
        s.gShiftCount.Set(2, wd);
        s.gShiftStaff.Set(1, wd, 1);  // two agents
        s.gShiftStaff.Set(0, wd, 2);  // one agent
    }
    std::set<std::pair<int, int>> expected;  // (agent, day)
    for (int d = 1; d <= 31; ++d) {
        // Two different agents a day: day 1 gives a = 2 and b = 3, day 3 gives a = 4 and b = 1.
        const int a = d % 4 + 1, b = (d + 1) % 4 + 1;
        s.gSchedule.Set(s.gAgentDisplayName(a), d, 1, 0);
        s.gSchedule.Set(s.gAgentDisplayName(b), d, 1, 1);
        s.gSchedule.Set(s.gAgentDisplayName(a), d, 2, 0);  // a works twice that day
        expected.insert({a, d});
        expected.insert({b, d});
    }
    s.gHolidayFlag.Set(1, 17);  // agents kept on a holiday work that day
    // Days 9, 10 and 11 replace b's slot with blanks, a name no agent has and an empty string; for
    // day 9 that drops the pair (3, 9).
    s.gSchedule.Set(std::string(10, ' '), 9, 1, 1);
    s.gSchedule.Set(std::string("Nobody"), 10, 1, 1);
    s.gSchedule.Set(std::string(), 11, 1, 1);
    for (int d : {9, 10, 11}) expected.erase({(d + 1) % 4 + 1, d});
    s.gScheduleExists = 1;
    Print();
    ASSERT_EQ(device->documents.size(), 1u);

    // Name column: "Pat Agent101" is 12 characters at 11 points.
    const double e = 12 * CharWidth(11) + 0.45;
    // CharWidth(11) is about 0.0762, so e is about 1.365; 31 columns share the 8.985 units left
    // before 10.35, about 0.290 each, and four rows share 6.8 units, 1.7 each.
    const double c = (10.35 - e) / 31, h = 6.8 / 4;
    std::set<std::pair<int, int>> boxes;
    for (const RecordedOp& box : Ops(RecordedOp::Box)) {
        EXPECT_TRUE(box.filled);
        EXPECT_EQ(box.fill, COLOR_GREY);
        const double x1 = box.x1 / KX, y1 = box.y1 / KY;
        // Inverts the layout: a corner at x = e + c and y = 1 + h reads back as day 2, agent 2.
        const double day = (x1 - e) / c + 1, agent = (y1 - 1) / h + 1;
        ASSERT_NEAR(day, std::round(day), EPS);
        ASSERT_NEAR(agent, std::round(agent), EPS);
        EXPECT_NEAR(box.x2 / KX - x1, c, EPS);
        EXPECT_NEAR(box.y2 / KY - y1, h, EPS);
        boxes.insert({static_cast<int>(std::lround(agent)), static_cast<int>(std::lround(day))});
    }
    EXPECT_EQ(boxes, expected);

    // Labels end 0.1 before the day columns, centred in their rows.
    for (int a = 1; a <= 4; ++a) {
        const std::string label = "Agent" + std::to_string(100 + a) + ", Pat";
        const auto ops = Texts(label);
        ASSERT_EQ(ops.size(), 1u) << label;
        EXPECT_EQ(ops[0].font.size, 11);
        EXPECT_NEAR(ops[0].x1 / KX + label.size() * CharWidth(11), e - 0.1, EPS);
        // y1 is the text's top; adding half a line, 11 × 1.2 points, must land on the row's
        // centre.
        EXPECT_NEAR(ops[0].y1 / KY + 11 * 1.2 / 72 / 2, 1 + (a - 0.5) * h, EPS);
    }
}

TEST_F(OfficeGridTest, EveryMonthLengthGetsItsEqualColumns)
{
    AddAgents(2);
    for (const auto& [month, year, days] :
         std::vector<std::tuple<int, int, int>>{{2, 2027, 28}, {2, 2028, 29}, {4, 2027, 30}, {3, 2027, 31}}) {
        SCOPED_TRACE(days);
        // Keeps document 0 the month just printed, as Ops and Texts read document 0.
        device->documents.clear();
        SetMonth(month, year);
        Print();
        // 28 days give columns of about 0.321 units, against 0.290 for 31.
        const double e = 12 * CharWidth(11) + 0.45, c = (10.35 - e) / days;
        // The column lines down the body (the last one on the frame's right edge).
        std::vector<double> columns;
        for (const RecordedOp& line : Ops(RecordedOp::Line))
            if (line.x1 == line.x2 && std::abs(line.y1 / KY - 1.0) < EPS && std::abs(line.y2 / KY - 7.8) < EPS)
                columns.push_back(line.x1 / KX);
        std::sort(columns.begin(), columns.end());
        // The last column line and the frame's right edge coincide, so positions within EPS are
        // merged before days + 1 of them are counted.
        columns.erase(std::unique(columns.begin(), columns.end(), [](double a, double b) { return b - a < EPS; }),
                      columns.end());
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(days) + 1);
        for (int j = 0; j <= days; ++j) EXPECT_NEAR(columns[static_cast<std::size_t>(j)], e + j * c, EPS);
        // Day numbers without leading zeros, centred over their columns.
        for (int d : {1, 9, days}) {
            const auto number = Texts(std::to_string(d));
            ASSERT_EQ(number.size(), 1u);
            const double width = std::to_string(d).size() * CharWidth(11);
            // The middle of column d is e + c × (d − 0.5); the text starts half its width before
            // it, so two-digit days start further left.
            EXPECT_NEAR(number[0].x1 / KX, e + c * (d - 0.5) - width / 2, EPS);
        }
        EXPECT_TRUE(Texts("01").empty());
    }
}

TEST_F(OfficeGridTest, NameSizeIsElevenPointsUpToThirtyFiveAgents)
{
    struct Case {
        int agents;
        double size;
    };
    // Above 35 agents the size is 300 / n + 1.5: 36 agents give about 9.83, 50 give 7.5 and 100
    // give 4.5.
    for (const Case& k : std::vector<Case>{{1, 11}, {35, 11}, {36, 300.0 / 36 + 1.5}, {50, 7.5}, {100, 4.5}}) {
        SCOPED_TRACE(k.agents);
        device->documents.clear();
        AddAgents(k.agents);
        Print();
        EXPECT_NEAR(Texts("Agent101, Pat").at(0).font.size, k.size, EPS);
        EXPECT_NEAR(Texts("31").at(0).font.size, k.size, EPS);
        // Row lines: one under every row, the last on the frame's foot.
        std::size_t rows = 0;
        for (const RecordedOp& line : Ops(RecordedOp::Line))
            if (line.y1 == line.y2 && std::abs(line.x1 / KX - 0.25) < EPS && line.y1 / KY > 1 + EPS) ++rows;
        EXPECT_EQ(rows, static_cast<std::size_t>(k.agents)) << "one under each row, the last on the frame's foot";
    }
}

TEST_F(OfficeGridTest, NoAgentsPrintsTheFrameTitleDayNumbersAndNotes)
{
    // The schedule names every slot, yet no agent exists, so no grey box can be drawn.
    SetWeek({2});
    Print();
    ASSERT_EQ(device->documents.size(), 1u);
    EXPECT_EQ(Texts("March 2027 Kesta Schedule").size(), 1u);
    EXPECT_EQ(Texts("Notes").size(), 1u);
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(Texts(std::to_string(d)).size(), 1u) << d;
    EXPECT_TRUE(Ops(RecordedOp::Box).empty());
    // With no names only the 0.45 margin is left, so each of 31 columns is 9.9 / 31, about 0.319.
    const double c = (10.35 - 0.45) / 31;
    EXPECT_NEAR(Texts("1")[0].x1 / KX, 0.45 + c / 2 - CharWidth(11) / 2, EPS);
    // Zero agents leave no rows to share the body's height, yet every line coordinate must stay
    // finite.
    for (const RecordedOp& op : Ops(RecordedOp::Line)) {
        EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2));
    }
}

TEST_F(OfficeGridTest, ANameColumnFillingThePageStillEnds)
{
    AddAgents(2);
    // Makes the name column wider than the page, leaving no width for day columns; printing must
    // still finish with one document.
    s.gAgentLastName.Set(std::string(400, 'W'), 2);  // 22 units at 11 points
    Print();
    ASSERT_EQ(device->documents.size(), 1u);
    // No day column is left: only the frames' verticals remain.
    for (const RecordedOp& line : Ops(RecordedOp::Line))
        if (line.x1 == line.x2) {
            EXPECT_TRUE(std::abs(line.x1 / KX - 0.25) < EPS || line.x1 / KX > 10.3) << line.x1;
        }
    EXPECT_EQ(Texts("Agent101, Pat").size(), 1u);
}

TEST_F(OfficeGridTest, CopiesFollowTheSetting)
{
    AddAgents(1);
    struct Case {
        std::string setting;
        std::size_t documents;
        std::string after;
    };
    // "0", "" and "abc" print one copy and are rewritten to "1"; "2.5" prints two and "-1" none,
    // and both stay as typed.
    const std::vector<Case> cases{
        {"0", 1, "1"}, {"", 1, "1"}, {"abc", 1, "1"}, {"2", 2, "2"}, {"2.5", 2, "2.5"}, {"-1", 0, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        device->documents.clear();
        s.gGridCopies = c.setting;
        Print();
        EXPECT_EQ(device->documents.size(), c.documents);
        EXPECT_EQ(s.gGridCopies, c.after);
        for (const auto& doc : device->documents) {
            EXPECT_EQ(doc.orientation, ORIENTATION_LANDSCAPE);
            EXPECT_EQ(doc.title, "Office grid");
            EXPECT_TRUE(doc.ended);
        }
        // The duty boxes are filled grey, so the fill must be transparent again afterwards, even
        // when no document was printed.
        EXPECT_EQ(p.FillStyle(), FILL_TRANSPARENT);
    }
}

TEST_F(OfficeGridTest, TitleAndNotesShrinkToFitAndStopAtTheFloor)
{
    AddAgents(1);
    struct Case {
        std::size_t titleChars, notesChars;
        double titleSize, notesSize;
    };
    // 9.9 units hold 59 characters at 24 points; 10.11 hold 144 at 10.
    const std::vector<Case> cases{{58, 144, 24, 10}, {60, 146, 23, 9}, {3000, 3000, 4, 4}};
    // Sixty title characters need about 9.98 units at 24 points, so one step down to 23 gives
    // 9.56; 146 note characters need 10.12 at 10 and 9.11 at 9.
    for (const Case& c : cases) {
        device->documents.clear();
        s.gGridTitle = std::string(c.titleChars, 'T');
        s.gGridNotes = std::string(c.notesChars, 'N');
        Print();
        const auto title = Texts(s.gGridTitle), notes = Texts(s.gGridNotes);
        ASSERT_EQ(title.size(), 1u);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(title[0].font.size, c.titleSize) << c.titleChars;
        EXPECT_EQ(notes[0].font.size, c.notesSize) << c.notesChars;
        // The title is centred across 10.11 units from x = 0.25, with its middle at y = 0.445.
        EXPECT_NEAR(title[0].x1 / KX, 0.25 + (10.11 - c.titleChars * CharWidth(c.titleSize)) / 2, EPS);
        EXPECT_NEAR(title[0].y1 / KY, 0.445 - c.titleSize * 1.2 / 72 / 2, EPS);
        EXPECT_NEAR(notes[0].y1 / KY, 7.85, EPS);
    }
}

TEST_F(OfficeGridTest, StatusAndLog)
{
    AddAgents(1);
    Print();
    // Printed alone, the grid only sets the status; the hub is neither disabled nor enabled here.
    EXPECT_EQ(hub.calls, std::vector<std::string>{"status Printing the office grid . . ."});
    EXPECT_NE(Log().find("Printing the office grid"), std::string::npos);
    EXPECT_EQ(printerLog, std::vector<std::string>{"Office grid printed to Recorder"});
}

}  // namespace
}  // namespace kesta
