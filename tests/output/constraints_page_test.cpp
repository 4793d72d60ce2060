// The constraints page against the recording printer: on its portrait page
// a recorded point / 72 is the page unit. At 12 points a character is 1/12
// wide and a line 0.2 high.
#include "output/constraints_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

constexpr double EPS = 1e-6;

double U(double points)
{
    return points / 72;
}

struct ConstraintsPageTest : test::PrintFixture {
    void Print(const ConstraintLists& lists)
    {
        PrintConstraintsPage(s, p, lists, [this](bool enabled) { enables.push_back(enabled); });
    }

    std::vector<RecordedOp> Ops(RecordedOp::Kind kind) const
    {
        std::vector<RecordedOp> found;
        for (const RecordedOp& op : device->documents.at(0).ops)
            if (op.kind == kind) found.push_back(op);
        return found;
    }

    std::vector<bool> enables;
};

TEST_F(ConstraintsPageTest, NonEmptyListsBecomeSectionsInAFrameUnderTheMonth)
{
    ConstraintLists lists;
    lists[CONSTRAINTS_VACATION_DAYS] = {"Pat Agent101", "    March 3-5"};
    lists[CONSTRAINTS_HOLIDAYS] = {"St. Patrick's Day, March 17"};
    p.SetOrientation(ORIENTATION_LANDSCAPE);
    Print(lists);
    ASSERT_EQ(device->documents.size(), 1u);
    EXPECT_EQ(device->documents[0].orientation, ORIENTATION_PORTRAIT);
    EXPECT_EQ(device->documents[0].title, "All constraints");

    // Heading, items and an empty line per section, at 12 points.
    struct Line {
        std::string text;
        double y;
        bool bold;
    };
    const std::vector<Line> lines{{"Vacation Days", 1.2, true},
                                  {"Pat Agent101", 1.4, false},
                                  {"    March 3-5", 1.6, false},
                                  {"Holidays", 2.0, true},
                                  {"St. Patrick's Day, March 17", 2.2, false},
                                  {"March 2027", -1, true}};
    const auto texts = Ops(RecordedOp::Text);
    ASSERT_EQ(texts.size(), lines.size());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(texts[i].text, lines[i].text);
        EXPECT_NEAR(U(texts[i].x1), 1.0, EPS) << lines[i].text;
        EXPECT_NEAR(U(texts[i].y1), lines[i].y, EPS) << lines[i].text;
        EXPECT_EQ(texts[i].font.bold, lines[i].bold) << lines[i].text;
        EXPECT_EQ(texts[i].font.size, 12) << lines[i].text;
    }

    // The widest line is the holiday's, 27 characters; the block ends with
    // the closing empty line at 2.6.
    const double w = 27.0 / 12;
    const auto boxes = Ops(RecordedOp::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(U(boxes[0].x1), 0.8, EPS);
    EXPECT_NEAR(U(boxes[0].y1), 1.0, EPS);
    EXPECT_NEAR(U(boxes[0].x2), w + 1.2, EPS);
    EXPECT_NEAR(U(boxes[0].y2), 2.6, EPS);
    EXPECT_FALSE(boxes[0].filled);

    // "March 2027" grows until it is as wide as that line: 33 points.
    const RecordedOp& title = texts.back();
    EXPECT_EQ(title.text, "March 2027");
    EXPECT_EQ(title.font.size, 33);
    EXPECT_TRUE(title.font.bold);
    const double h = 33 * 1.2 / 72;
    EXPECT_NEAR(U(boxes[1].y1), 0.82 - h, EPS);
    EXPECT_NEAR(U(boxes[1].x2), w + 1.2, EPS);
    EXPECT_NEAR(U(boxes[1].y2), 0.95, EPS);
    EXPECT_NEAR(U(title.x1), (w + 2 - 10 * 16.5 / 72) / 2, EPS);
    EXPECT_NEAR(U(title.y1), 0.885 - h, EPS);

    EXPECT_EQ(enables, (std::vector<bool>{false, true}));
    EXPECT_EQ(p.Orientation(), ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_NE(Log().find("Printing all constraints"), std::string::npos);
}

TEST_F(ConstraintsPageTest, TheBodyShrinksUntilTheBlockFitsAndStopsAtTheFloor)
{
    struct Case {
        int items;  // in one list: the block takes items + 3 lines
        double body, title;
    };
    // 50 lines of 0.2 fill the 10 units at 12 points exactly. The lines, 6.67
    // wide at 12 points, fit the page's width at every size; the title grows
    // to 36 points, or at 4 points to the block's 160 points.
    const std::vector<Case> cases{{47, 12, 36}, {48, 11, 36}, {5000, 4, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        device->documents.clear();
        ConstraintLists lists;
        for (int i = 0; i < c.items; ++i) lists[CONSTRAINTS_NOTED_DAYS].push_back(std::string(80, 'n'));
        Print(lists);
        const auto texts = Ops(RecordedOp::Text);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.items) + 2);
        EXPECT_EQ(texts[0].text, "Noted Days");
        EXPECT_EQ(texts[1].font.size, c.body);
        EXPECT_EQ(texts.back().font.size, c.title);
    }
}

// Holiday and noted-day texts too wide for the page: the body gets smaller
// until the widest line fits beside the frame's margin, inside the page's
// 8.16 with 0.05 to spare (6.91 wide at the most), and the frame and the
// title follow that line; at the smallest size a line still too wide goes on
// as many lines as its words take, under its indent, a word wider than the
// page parted. A block that fits prints as it did.
TEST_F(ConstraintsPageTest, TheBodyShrinksForItsWidthSoThatEveryWordStaysOnThePage)
{
    const auto words = [](std::size_t length) {
        std::string t;
        for (int i = 0; t.size() < length; ++i) t += (t.empty() ? "" : " ") + std::string("word") + std::to_string(i);
        t.resize(length);
        return t;
    };
    struct Case {
        const char* what;
        std::string holiday, noted, vacation;  // the first two followed by ", March 17" and ", March 24"
        double body;
        std::size_t lines;  // printed, the headings and the title in
    };
    const std::vector<Case> cases{
        {"82 characters: 6.83 wide at 12 points, as before", std::string(72, 'h'), "", "", 12, 3},
        {"83 characters: 6.92 at 12, a point smaller", std::string(73, 'h'), "", "", 11, 3},
        {"150 characters", words(150), words(120), "", 6, 5},
        {"300 characters, wrapped at the smallest size", words(300), "", "", 4, 4},
        {"400 and 350 characters", words(400), words(350), "", 4, 7},
        {"a word of 400 letters", std::string(400, 'w'), "", "", 4, 4},
        {"an indented vacation line", "", "", std::string(CONSTRAINT_INDENT) + words(400), 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->documents.clear();
        ConstraintLists lists;
        if (!c.holiday.empty()) lists[CONSTRAINTS_HOLIDAYS] = {c.holiday + ", March 17"};
        if (!c.noted.empty()) lists[CONSTRAINTS_NOTED_DAYS] = {c.noted + ", March 24"};
        if (!c.vacation.empty()) lists[CONSTRAINTS_VACATION_DAYS] = {"Pat Agent101", c.vacation};
        Print(lists);
        const auto texts = Ops(RecordedOp::Text);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.size(), c.lines);
        EXPECT_EQ(texts[1].font.size, c.body);
        double widest = 0;
        std::string printed;
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
            const RecordedOp& t = texts[i];
            SCOPED_TRACE(t.text.substr(0, 30));
            const double width = U(FixedTextWidth(t.font, t.text));
            EXPECT_NEAR(U(t.x1), 1.0, EPS);
            EXPECT_LE(1.0 + width, 8.159722 - 0.05 - 0.2 + EPS) << "past the frame's room";
            widest = std::max(widest, width);
            printed += t.text;
        }
        std::erase(printed, ' ');
        std::string wanted;
        for (const auto& list : lists)
            for (const std::string& item : list) wanted += item;
        std::erase(wanted, ' ');
        for (const char* heading : {"VacationDays", "Holidays", "NotedDays"})
            if (const std::size_t at = printed.find(heading); at != std::string::npos)
                printed.erase(at, std::strlen(heading));
        EXPECT_EQ(printed, wanted) << "every word, in order";
        if (!c.vacation.empty()) {
            for (std::size_t i = 2; i + 1 < texts.size(); ++i) EXPECT_EQ(texts[i].text.rfind(CONSTRAINT_INDENT, 0), 0u);
        }

        // The frame and the title's box end 0.2 right of the widest line,
        // the title centred between their sides.
        const auto boxes = Ops(RecordedOp::Box);
        ASSERT_EQ(boxes.size(), 2u);
        for (const RecordedOp& box : boxes) {
            EXPECT_NEAR(U(box.x1), 0.8, EPS);
            EXPECT_NEAR(U(box.x2), widest + 1.2, EPS);
            EXPECT_LE(U(box.x2), 8.159722);
        }
        const RecordedOp& title = texts.back();
        EXPECT_EQ(title.text, "March 2027");
        EXPECT_NEAR(U(title.x1) + U(FixedTextWidth(title.font, title.text)) / 2, (0.8 + widest + 1.2) / 2, EPS);
    }
}

TEST_F(ConstraintsPageTest, EmptyListsPrintNoPage)
{
    p.SetOrientation(ORIENTATION_LANDSCAPE);
    Print({});
    EXPECT_TRUE(device->documents.empty());
    EXPECT_EQ(enables, (std::vector<bool>{false, true}));
    EXPECT_EQ(p.Orientation(), ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(platform.busy.IsBusy());
}

}  // namespace
}  // namespace kesta
