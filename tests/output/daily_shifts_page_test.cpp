// The daily shifts page against the recording printer: on its portrait page
// a recorded point / 72 is the page unit. At 12 points a character is 1/12
// wide and a line 0.2 high.
#include "output/daily_shifts_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

constexpr double EPS = 1e-6;
// Multiplied by a character count, this gives a text's width in page units: "9:30am-12:30pm (x4)"
// is 19 * CH wide.
constexpr double CH = 1.0 / 12;  // a character at 12 points

// Turns a recorded coordinate into page units, 72 points to the unit: 86.4 points is 1.2.
double U(double points)
{
    return points / 72;
}

struct DailyShiftsPageTest : test::PrintFixture {
    // Each pair is a shift's time text and its number of agents, with shifts numbered from 1. The
    // staff table keeps one less than the count, so a shift of 1 stores 0.
    void SetDay(int weekday, const std::vector<std::pair<std::string, int>>& shifts)
    {
        s.gShiftCount.Set(static_cast<int>(shifts.size()), weekday);
        for (std::size_t i = 0; i < shifts.size(); ++i) {
            s.gShiftText.Set(shifts[i].first, weekday, static_cast<int>(i) + 1);
            s.gShiftStaff.Set(shifts[i].second - 1, weekday, static_cast<int>(i) + 1);
        }
    }

    // Records each call the page makes on the window's enabled state, so a test can check that the
    // window was greyed and then given back, in that order.
    void Print()
    {
        PrintDailyShiftsPage(s, p, [this](bool enabled) { enables.push_back(enabled); });
    }

    // Returns the single recorded text with exactly this text. Several or none fail the
    // expectation, and none yields an empty op, so the position checks fail instead of reading
    // past the end.
    RecordedOp One(const std::string& text)
    {
        const auto ops = Texts(text);
        EXPECT_EQ(ops.size(), 1u) << text;
        return ops.empty() ? RecordedOp{} : ops[0];
    }

    // Returns the frames drawn on the first printed page, in drawing order; at() throws if nothing
    // was printed.
    std::vector<RecordedOp> Boxes() const
    {
        std::vector<RecordedOp> boxes;
        for (const RecordedOp& op : device->documents.at(0).ops)
            if (op.kind == RecordedOp::Box) boxes.push_back(op);
        return boxes;
    }

    std::vector<bool> enables;
};

TEST_F(DailyShiftsPageTest, TwoRowsOfColumnsInOneFrameUnderTheTitle)
{
    SetDay(1, {{"8am-noon", 1}, {"noon-4pm", 2}});
    SetDay(2, {{"9am-1pm", 1}, {"1pm-5pm", 1}, {"", 1}, {"6pm-9pm", 3}});  // the lowest of the first row
    SetDay(3, {{"9:30am-12:30pm", 4}});
    SetDay(4, {{"9am-5pm", 1}});
    SetDay(6, {{"9am-1pm", 1}, {"1pm-3pm", 1}});
    // Setting landscape beforehand shows that the page prints portrait anyway and that the setting
    // is put back afterwards.
    p.SetOrientation(ORIENTATION_LANDSCAPE);
    Print();
    ASSERT_EQ(device->documents.size(), 1u);
    EXPECT_EQ(device->documents[0].orientation, ORIENTATION_PORTRAIT);
    EXPECT_TRUE(device->documents[0].ended);

    struct Place {
        std::string text;
        double x, y;
        bool bold;
    };
    const double secondRow = 1.2 + 5 * 0.2 + 0.2;  // Tuesday's heading and four lines, then the gap
    // Columns start 1.5 apart at 1.1, and shift lines sit 0.2 right of their heading. Tuesday's
    // empty third shift prints nothing yet keeps its line, so "6pm-9pm" is the fourth line at 2.0,
    // and its count follows 7 characters later.
    const std::vector<Place> places{
        {"Sunday Shifts", 1.1, 1.2, true},
        {"Monday Shifts", 2.6, 1.2, true},
        {"Tuesday Shifts", 4.1, 1.2, true},
        {"Wednesday Shifts", 5.6, 1.2, true},
        {"8am-noon", 2.8, 1.4, false},
        {"noon-4pm", 2.8, 1.6, false},
        {" (x2)", 2.8 + 8 * CH, 1.6, false},
        {"6pm-9pm", 4.3, 2.0, false},
        {" (x3)", 4.3 + 7 * CH, 2.0, false},
        {"9:30am-12:30pm", 5.8, 1.4, false},
        {"Thursday Shifts", 1.1, secondRow, true},
        {"Friday Shifts", 2.6, secondRow, true},
        {"Saturday Shifts", 4.1, secondRow, true},
        {"9am-5pm", 1.3, secondRow + 0.2, false},
        {"1pm-3pm", 4.3, secondRow + 0.4, false},
    };
    for (const Place& at : places) {
        const RecordedOp op = One(at.text);
        EXPECT_NEAR(U(op.x1), at.x, EPS) << at.text;
        EXPECT_NEAR(U(op.y1), at.y, EPS) << at.text;
        EXPECT_EQ(op.font.bold, at.bold) << at.text;
        EXPECT_EQ(op.font.size, 12) << at.text;
        EXPECT_EQ(op.font.name, "Times New Roman") << at.text;
    }
    // A shift of one agent gets no count.
    EXPECT_TRUE(Texts(" (x1)").empty());

    // The frame's right edge: Wednesday's longest line, "9:30am-12:30pm (x4)".
    const double maxX = 5.8 + 19 * CH;
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(U(boxes[0].x1), 0.8, EPS);
    EXPECT_NEAR(U(boxes[0].y1), 1.0, EPS);
    EXPECT_NEAR(U(boxes[0].x2), maxX + 0.3, EPS);
    // Saturday's two lines end 0.6 below its heading, and the frame closes 0.2 below that.
    EXPECT_NEAR(U(boxes[0].y2), secondRow + 3 * 0.2 + 0.2, EPS);
    EXPECT_FALSE(boxes[0].filled);

    // "March 2027 Kesta Time" grows to 22 points long before it is as wide as the frame.
    const RecordedOp title = One("March 2027 Kesta Time");
    // At 22 points a character is 11 points wide and a line is 1.2 times the size high.
    const double h = 22 * 1.2 / 72, width = 21 * 11 / 72.0;
    EXPECT_EQ(title.font.size, 22);
    EXPECT_TRUE(title.font.bold);
    EXPECT_NEAR(U(boxes[1].y1), 0.8 - h, EPS);
    EXPECT_NEAR(U(boxes[1].x2), maxX + 0.3, EPS);
    EXPECT_NEAR(U(boxes[1].y2), 0.95, EPS);
    // The title is centred between the frame's sides, 0.8 and maxX + 0.3, which sum to maxX + 1.1.
    EXPECT_NEAR(U(title.x1), (maxX + 1.1 - width) / 2, EPS);
    EXPECT_NEAR(U(title.y1), 0.875 - h, EPS);

    // The window was greyed and given back, the orientation restored.
    EXPECT_EQ(enables, (std::vector<bool>{false, true}));
    EXPECT_EQ(p.Orientation(), ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_NE(Log().find("Printing daily shifts and times"), std::string::npos);
    // One report names the device the page went to.
    EXPECT_EQ(printerLog, std::vector<std::string>{"Daily shifts and times printed to Recorder"});
}

TEST_F(DailyShiftsPageTest, AWeekWithoutShiftsPrintsTheHeadingsInTheirFrame)
{
    SetDay(0, {{std::string(40, 'x'), 1}});  // Sunday's long line does not widen the frame
    Print();
    ASSERT_EQ(device->documents.size(), 1u);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(U(boxes[0].x2), 5.6 + 16 * CH + 0.3, EPS) << "the end of the bold Wednesday heading";
    EXPECT_NEAR(U(boxes[0].y2), 1.2 + 2 * 0.2 + 0.2 + 0.2 + 0.2, EPS) << "Sunday's one line sets the first row";
    // Sunday's one line ends its row at 1.6, so Thursday's heading comes at 1.8 after the 0.2 gap.
    EXPECT_NEAR(U(One("Thursday Shifts").y1), 1.2 + 2 * 0.2 + 0.2, EPS);
    EXPECT_EQ(p.Orientation(), ORIENTATION_PORTRAIT);  // as it was
}

}  // namespace
}  // namespace kesta
