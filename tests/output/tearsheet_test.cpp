// The tearsheet against the recording printer: on its portrait page a
// recorded point / 72 is the page unit.
#include "output/tearsheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

constexpr double EPS = 1e-6;
// A cell's height when three rows share the page below 0.2.
constexpr double ROW = (10.58681 - 0.2) / 3;

double U(double points)
{
    return points / 72;
}

struct TearsheetTest : test::PrintFixture {
    TearsheetTest()
    {
        s.gTearsheetFont = "Arial";
        s.gTearsheetFontsize = "10";
        s.gPrintBoxes = {0, 0, 1, 0, 0, 0};
    }

    void Print() { PrintTearsheet(s, p); }

    // Every weekday one shift "9am-5pm" for one agent; Wednesdays also
    // "5pm-9pm". Agent 1 works 15 days, agent 2 both Wednesday shifts of the
    // 3rd, agents 3 to 7 share the days from the 17th, agent 8 has nothing.
    void BusyMonth()
    {
        AddAgents(8);
        for (int wd = 0; wd <= 6; ++wd) {
            s.gShiftCount.Set(wd == 3 ? 2 : 1, wd);
            s.gShiftText.Set(std::string("9am-5pm"), wd, 1);
            s.gShiftText.Set(std::string("5pm-9pm"), wd, 2);
        }
        for (int d : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            s.gSchedule.Set(s.gAgentDisplayName(1), d, 1, 0);
        s.gSchedule.Set(s.gAgentDisplayName(2), 3, 1, 0);
        s.gSchedule.Set(s.gAgentDisplayName(2), 3, 2, 0);
        for (int d = 17; d <= 31; ++d) s.gSchedule.Set(s.gAgentDisplayName(3 + (d - 17) % 5), d, 1, 0);
        s.gScheduleExists = 1;
    }

    RecordedOp NameLine(int agent, std::size_t document)
    {
        const auto ops = Texts("Agent" + std::to_string(100 + agent) + ", Pat", document);
        EXPECT_EQ(ops.size(), 1u) << agent;
        return ops.empty() ? RecordedOp{} : ops[0];
    }
};

TEST_F(TearsheetTest, BlocksFillEachColumnDownThenTheNextAndThenANewPage)
{
    BusyMonth();
    Print();
    // At 10 points a character is 5 points wide and a line 12 high. The
    // widest line "March  33  (Wednesday)   9am-5pm" is 32 characters, the
    // block 44 characters wide: 3.06 units, two columns of 4. The busiest
    // agent has 15 lines, the block 17 lines high: 2.83 units, three rows in
    // the height from 0.2 to the bottom of the page.
    const double bw = 44 * 5 / 72.0, bh = 17 * 12 / 72.0;
    const double hx = (4 - bw) / 2, vy = (ROW - bh) / 2;
    ASSERT_EQ(device->documents.size(), 2u);
    for (const auto& doc : device->documents) {
        EXPECT_EQ(doc.orientation, ORIENTATION_PORTRAIT);
        EXPECT_EQ(doc.title, "Tearsheet");
        EXPECT_TRUE(doc.ended);
    }
    for (int a = 1; a <= 8; ++a) {
        SCOPED_TRACE(a);
        const int place = (a - 1) % 6, column = place / 3, row = place % 3;
        const RecordedOp name = NameLine(a, a <= 6 ? 0 : 1);
        EXPECT_TRUE(name.font.bold);
        EXPECT_EQ(name.font.size, 10);
        EXPECT_NEAR(U(name.x1), column * 4 + hx, EPS);
        EXPECT_NEAR(U(name.y1), 0.2 + row * ROW + vy, EPS);
    }

    // Agent 2: two lines for the 3rd, in shift order, in three columns.
    const RecordedOp name = NameLine(2, 0);
    const auto dates = Texts("March 3"), weekdays = Texts("  (Wednesday)  ");
    const auto early = Texts("9am-5pm"), late = Texts("5pm-9pm");
    ASSERT_EQ(dates.size(), 2u);
    ASSERT_EQ(late.size(), 1u);
    const double t1 = 10 * 5 / 72.0, t2 = 16 * 5 / 72.0;
    for (int i = 0; i < 2; ++i) {
        const double y = name.y1 + (i + 1) * 12;
        EXPECT_NEAR(dates[static_cast<std::size_t>(i)].y1, y, EPS);
        EXPECT_NEAR(dates[static_cast<std::size_t>(i)].x1, name.x1, EPS);
        EXPECT_FALSE(dates[static_cast<std::size_t>(i)].font.bold);
    }
    EXPECT_NEAR(late[0].y1, name.y1 + 24, EPS);
    EXPECT_NEAR(U(late[0].x1 - name.x1), t1 + t2, EPS);
    const auto weekdayOf3rd =
        std::find_if(weekdays.begin(), weekdays.end(), [&](const RecordedOp& op) { return op.y1 == dates[0].y1; });
    ASSERT_NE(weekdayOf3rd, weekdays.end());
    EXPECT_NEAR(U(weekdayOf3rd->x1 - name.x1), t1, EPS);

    // No leading zeros; the agent without duties has the name line alone.
    EXPECT_EQ(Texts("March 1").size(), 1u);
    EXPECT_TRUE(Texts("March 01").empty());
    EXPECT_EQ(device->documents[1].ops.size(), 2u + 3 * 3) << "agent 7's name and three lines, agent 8's name";

    // Six agents fill the page exactly: no empty page follows.
    device->documents.clear();
    s.gAgentCount = 6;
    Print();
    EXPECT_EQ(device->documents.size(), 1u);
    // No agents: nothing at all.
    device->documents.clear();
    s.gAgentCount = 0;
    Print();
    EXPECT_TRUE(device->documents.empty());
}

TEST_F(TearsheetTest, FontSizeSetting)
{
    AddAgents(1);
    struct Case {
        std::string setting;
        double size;
        std::string after;
    };
    const std::vector<Case> cases{
        {"0", 8, "8"}, {"", 8, "8"}, {"abc", 8, "8"}, {"-3", 8, "-3"}, {"12", 12, "12"}, {"9.5pt", 9.5, "9.5pt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        device->documents.clear();
        s.gTearsheetFontsize = c.setting;
        Print();
        EXPECT_EQ(NameLine(1, 0).font.size, c.size);
        EXPECT_EQ(s.gTearsheetFontsize, c.after);
    }
}

// A block wider than the page grid still prints, starting at its cell's
// edge: the name line and the date column stay on the page and only the ends
// of the lines run over. A taller one goes on in the next cells.
TEST_F(TearsheetTest, BlocksLargerThanThePageKeepTheirNamesAndDatesOnIt)
{
    enum Shape { Big, Wide, Tall };
    const struct {
        const char* size;
        Shape shape;
        std::size_t pages;
        std::size_t blocks;  // one per agent, more where the duties go on
    } cases[] = {
        {"100", Big, 11, 11},     // one to a page, four duty lines each
        {"100000", Big, 33, 33},  // one to a page, one duty line each
        {"10", Wide, 3, 8},       // a long shift text: one column of three
        {"10", Tall, 5, 9},       // agent 1 holds all 93 slots: 60 and 33 lines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + std::to_string(c.shape));
        BusyMonth();
        s.gTearsheetFontsize = c.size;
        if (c.shape == Wide) {
            s.gShiftCount.Set(3, 6);
            s.gShiftText.Set(std::string(150, 'x'), 6, 3);  // nobody's
        }
        if (c.shape == Tall)
            for (int d = 1; d <= 31; ++d) {
                s.gShiftCount.Set(3, s.WeekdayOfDay(d));
                s.gShiftText.Set(std::string("9pm-1am"), s.WeekdayOfDay(d), 3);
                for (int sh = 1; sh <= 3; ++sh) s.gSchedule.Set(s.gAgentDisplayName(1), d, sh, 0);
            }
        device->documents.clear();
        Print();
        ASSERT_EQ(device->documents.size(), c.pages);
        std::size_t names = 0, dates = 0;
        for (const auto& doc : device->documents)
            for (const RecordedOp& op : doc.ops) {
                if (op.kind != RecordedOp::Text) continue;
                if (op.font.bold) {
                    ++names;
                    EXPECT_EQ(op.font.size, std::stod(c.size));
                    EXPECT_GE(U(op.y1), 0.2 - EPS) << op.text;
                    EXPECT_LT(U(op.y1), 10.7) << op.text;
                }
                // Every name and date starts at its block's left edge, on the page.
                if (op.font.bold || op.text.rfind("March ", 0) == 0) {
                    dates += !op.font.bold;
                    EXPECT_GE(U(op.x1), -EPS) << op.text;
                    EXPECT_LT(U(op.x1), 8) << op.text;
                }
            }
        EXPECT_EQ(names, c.blocks);
        EXPECT_EQ(dates, c.shape == Tall ? 93u : 32u);
        // A block only too wide still stands centred in the height of its cell.
        if (c.shape == Wide) {
            EXPECT_NEAR(U(NameLine(2, 0).y1), 0.2 + ROW + (ROW - 17 * 12 / 72.0) / 2, EPS);
        }
    }
}

// Whatever the duties and names, every line of the sheet is on its page, an
// agent's duties come in order under the agent's own name (again at the top
// of each further piece), and no two pieces of a page overlap.
TEST_F(TearsheetTest, EveryDutyIsPrintedOnThePageUnderItsAgentsName)
{
    enum Month { BothAgentsEveryShift, LongNameBesideOthers, OneAgentEverySlotSmall };
    const struct {
        const char* name;
        Month month;
        const char* size;
        std::size_t pieces;  // blocks printed in all
    } cases[] = {
        // Two agents on both shifts of every day: 62 duties each, 49 a piece at 12 points.
        {"a two-agent office", BothAgentsEveryShift, "12", 4},
        // A name wider than a cell of two columns: one column of wider blocks.
        {"a long name", LongNameBesideOthers, "12", 8},
        // All 124 slots for one agent at 6 points: 101 duty lines a piece,
        // the last of them just above the bottom of the page.
        {"a small font", OneAgentEverySlotSmall, "6", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.gSchedule.Reset();
        s.gShiftStaff.Reset();
        if (c.month == LongNameBesideOthers) {
            BusyMonth();
            s.gAgentLastName.Set(std::string(50, 'W'), 1);
        } else {
            AddAgents(c.month == BothAgentsEveryShift ? 2 : 1);
            const int shifts = c.month == BothAgentsEveryShift ? 2 : 4;
            const char* times[] = {"", "8am-4pm", "4pm-12am", "12am-8am", "8am-12pm"};
            for (int wd = 0; wd <= 6; ++wd) {
                s.gShiftCount.Set(shifts, wd);
                for (int sh = 1; sh <= shifts; ++sh) {
                    s.gShiftStaff.Set(c.month == BothAgentsEveryShift ? 1 : 0, wd, sh);
                    s.gShiftText.Set(std::string(times[sh]), wd, sh);
                }
            }
            for (int d = 1; d <= 31; ++d)
                for (int sh = 1; sh <= shifts; ++sh)
                    for (int k = 0; k < s.gAgentCount; ++k) s.gSchedule.Set(s.gAgentDisplayName(k + 1), d, sh, k);
            s.gScheduleExists = 1;
        }
        s.gTearsheetFontsize = c.size;
        device->documents.clear();
        Print();

        // Each agent's dates as the schedule holds them.
        std::vector<std::vector<std::string>> expected(static_cast<std::size_t>(s.gAgentCount) + 1);
        for (int d = 1; d <= 31; ++d)
            for (int sh = 1; sh <= s.gShiftCount(s.WeekdayOfDay(d)); ++sh)
                for (int k = 0; k <= s.gShiftStaff(s.WeekdayOfDay(d), sh); ++k)
                    for (int a = 1; a <= s.gAgentCount; ++a)
                        if (s.gSchedule(d, sh, k) == s.gAgentDisplayName(a))
                            expected[static_cast<std::size_t>(a)].push_back("March " + std::to_string(d));

        // The pieces as printed: a bold name line and the lines below it.
        struct Piece {
            int agent = 0;
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        };
        std::vector<std::vector<std::string>> printed(expected.size());
        std::size_t pieces = 0;
        for (const auto& doc : device->documents) {
            std::vector<Piece> onPage;
            for (const RecordedOp& op : doc.ops) {
                if (op.kind != RecordedOp::Text) continue;
                if (op.font.bold) {
                    onPage.emplace_back();
                    for (int a = 1; a <= s.gAgentCount; ++a)
                        if (op.text == s.gAgentLastName(a) + ", Pat") onPage.back().agent = a;
                }
                ASSERT_FALSE(onPage.empty()) << "a line before any name: " << op.text;
                Piece& piece = onPage.back();
                if (op.text.rfind("March ", 0) == 0) printed[static_cast<std::size_t>(piece.agent)].push_back(op.text);
                const double right = op.x1 + FixedTextWidth(op.font, op.text);
                const double bottom = op.y1 + FixedLineHeight(op.font);
                EXPECT_GE(op.x1, -EPS) << op.text;
                EXPECT_GE(op.y1, -EPS) << op.text;
                EXPECT_LE(U(right), 8.159722 + EPS) << op.text;
                EXPECT_LE(U(bottom), 10.58681 + EPS) << op.text;
                piece.left = std::min(piece.left, op.x1);
                piece.top = std::min(piece.top, op.y1);
                piece.right = std::max(piece.right, right);
                piece.bottom = std::max(piece.bottom, bottom);
            }
            for (std::size_t i = 0; i < onPage.size(); ++i) {
                EXPECT_NE(onPage[i].agent, 0);
                for (std::size_t j = i + 1; j < onPage.size(); ++j) {
                    const Piece &a = onPage[i], &b = onPage[j];
                    EXPECT_TRUE(a.right <= b.left + EPS || b.right <= a.left + EPS || a.bottom <= b.top + EPS ||
                                b.bottom <= a.top + EPS)
                        << "pieces of agents " << a.agent << " and " << b.agent << " overlap";
                }
            }
            pieces += onPage.size();
        }
        EXPECT_EQ(pieces, c.pieces);
        for (int a = 1; a <= s.gAgentCount; ++a)
            EXPECT_EQ(printed[static_cast<std::size_t>(a)], expected[static_cast<std::size_t>(a)]) << "agent " << a;
    }
}

TEST_F(TearsheetTest, AShiftNobodyHoldsStillWidensEveryBlock)
{
    BusyMonth();
    s.gShiftCount.Set(3, 6);
    s.gShiftText.Set(std::string(40, 'x'), 6, 3);  // Saturdays' third shift: nobody's
    Print();
    // Blocks too wide for two columns: three agents a page instead of six.
    EXPECT_EQ(device->documents.size(), 3u);
}

TEST_F(TearsheetTest, StatusAndLog)
{
    AddAgents(1);
    s.gTearsheetFontsize = "";
    Print();
    EXPECT_EQ(hub.calls, std::vector<std::string>{"status Printing the tearsheet . . ."});
    EXPECT_NE(Log().find("Printing the tearsheet"), std::string::npos);
    EXPECT_EQ(printerLog, std::vector<std::string>{"Tearsheet printed to Recorder"});
}

}  // namespace
}  // namespace kesta
