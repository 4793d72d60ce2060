/*
 * Drives the weekly shift overview, one frame per weekday listing its shifts, through its buttons.
 * It covers opening over the hub and handing a weekday to the day editor frmDay and back. It also
 * covers Cancel undoing what the day editor saved, OK and Escape, and Print greying the window
 * while the print command runs. The fixture's base supplies the state s, the hub, the platform,
 * the log and the click, type and lookup helpers. This fixture gives Monday four shifts and
 * Tuesday and Friday one each.
 */
#include <gtest/gtest.h>

#include <QColor>

#include <cstdlib>
#include <functional>
#include <vector>

#include "app/kesta_program.h"
#include "core/schedule_file.h"
#include "editors/shift_editor.h"
#include "editors/ui/frmViewDay.h"
#include "tests/editors/ui/shift_window_fixture.h"
#include "tests/support/fake_commands.h"

namespace kesta {
namespace {

constexpr int MONDAY = 1;
constexpr int TUESDAY = 2;
constexpr int FRIDAY = 5;

class FrmViewDayTest : public test::ShiftWindowFixture {
protected:
    FrmViewDayTest()
    {
        // Each pair is a shift's text and its agent count. A count above 1 shows as "(xN)", so
        // {"noon-4pm", 2} lists as "noon-4pm (x2)".
        test::SetWeekday(s, MONDAY, {{"8am-noon", 1}, {"noon-4pm", 2}, {"4pm-8pm", 1}, {"8pm-11pm", 4}});
        test::SetWeekday(s, TUESDAY, {{"9am-1pm", 3}});
        test::SetWeekday(s, FRIDAY, {{"9am-5pm", 1}});
    }

    static QLabel* Line(QWidget* w, int weekday, int i)
    {
        // Lines are named by weekday and a zero-based position.
        return Child<QLabel>(w, "labShift" + std::to_string(weekday) + "_" + std::to_string(i));
    }
    // The lines a weekday's frame shows.
    static std::vector<std::string> Lines(QWidget* w, int weekday)
    {
        std::vector<std::string> shown;
        // Six lines per frame, and hidden ones are skipped, so a weekday with no shifts gives an
        // empty list.
        for (int i = 0; i < 6; ++i)
            if (!Line(w, weekday, i)->isHidden()) shown.push_back(Line(w, weekday, i)->text().toStdString());
        return shown;
    }
};

TEST_F(FrmViewDayTest, ShowsTheWeekOverTheHub)
{
    frmViewDay* w = frmViewDay::Open(s);
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
    EXPECT_EQ(w->windowTitle().toStdString(), hub.placement.caption);
    EXPECT_EQ(w->geometry().topLeft(), QPoint(hub.placement.left, hub.placement.top));
    EXPECT_EQ(Lines(w, MONDAY), (std::vector<std::string>{"8am-noon", "noon-4pm (x2)", "4pm-8pm", "8pm-11pm (x4)"}));
    EXPECT_EQ(Lines(w, TUESDAY), std::vector<std::string>{"9am-1pm (x3)"});
    // Sunday lists nothing but can still be changed.
    EXPECT_TRUE(Lines(w, 0).empty());
    EXPECT_TRUE(Child<QPushButton>(w, "cmdChange0")->isVisible());
    EXPECT_EQ(Child<QGroupBox>(w, "fraDay4")->title(), "Thu&rsday shifts");
    // Print is off here; the print test turns it on by setting printDailyShifts on a FakeCommands.
    EXPECT_FALSE(Child<QPushButton>(w, "cmdPrint")->isEnabled());
    EXPECT_EQ(w->focusWidget(), Child<QPushButton>(w, "cmdOK"));
    EXPECT_EQ(Log(), std::vector<std::string>{"Viewing daily shifts and times"});
}

TEST_F(FrmViewDayTest, TwoWeekdaysChangedThenCancelLeaveNothingBehind)
{
    SaveSchedule(s, "");
    s.gDirty = DirtyState::Clean;
    // Snapshots of the state and the file, compared after Cancel.
    const WorkingState before = s;
    const std::string fileBefore = test::ReadAll(s.gIniFile);
    frmViewDay* w = frmViewDay::Open(s);

    // Change hides the overview while frmDay is shown, and the day editor's OK shows it again with
    // the new lines.
    Click(w, "cmdChange1");
    EXPECT_FALSE(w->isVisible());
    QWidget* day = Shown("frmDay");
    ASSERT_NE(day, nullptr);
    Click(day, "optShifts2");
    Click(day, "cmdOK");
    EXPECT_EQ(Shown("frmDay"), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Lines(w, MONDAY), (std::vector<std::string>{"8am-noon", "noon-4pm (x2)"}));

    Click(w, "cmdChange5");
    day = Shown("frmDay");
    ASSERT_NE(day, nullptr);
    Click(day, "optShifts3");
    // Type's index is zero-based, so 1 and 2 name the second and third shifts.
    Type(day, 1, "5pm-9pm");
    Type(day, 2, "9pm-11pm");
    Click(day, "optAgents3_1");
    Click(day, "cmdOK");
    EXPECT_EQ(Lines(w, FRIDAY), (std::vector<std::string>{"9am-5pm", "5pm-9pm", "9pm-11pm (x2)"}));
    // The day editor's OK has already written Friday to the file, one text|count entry per shift.
    EXPECT_EQ(test::FileShifts(s.gIniFile, "Friday"),
              (std::vector<std::string>{"9am-5pm|1", "5pm-9pm|1", "9pm-11pm|2"}));

    // Cancel restores the shift tables and the file as they were when the overview opened, yet the
    // state stays dirty.
    Click(w, "cmdCancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(s.gShiftCount == before.gShiftCount);
    EXPECT_TRUE(s.gShiftText == before.gShiftText);
    EXPECT_TRUE(s.gShiftStaff == before.gShiftStaff);
    EXPECT_EQ(test::ReadAll(s.gIniFile), fileBefore);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  "Viewing daily shifts and times", "Viewing shifts and times for Monday",
                  "Saving shifts and times for Monday", "All times could be interpreted for Monday",
                  "Viewing shifts and times for Friday", "Saving shifts and times for Friday",
                  "All times could be interpreted for Friday", "Exiting without saving daily shifts and times"}));
    EXPECT_EQ(hub.calls.back(), "return");
}

TEST_F(FrmViewDayTest, ClosingTheEditorBringsTheOverviewBackAndOkTheHub)
{
    frmViewDay* w = frmViewDay::Open(s);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());

    Click(w, "cmdChange2");
    QWidget* day = Shown("frmDay");
    ASSERT_NE(day, nullptr);
    // The day editor opens where the overview stood, and Tuesday's lines stay hidden while it is
    // open.
    EXPECT_EQ(day->geometry(), w->geometry());
    EXPECT_TRUE(Lines(w, TUESDAY).empty());
    // Escape in the day editor brings the overview back unchanged, with focus on OK, and does not
    // return to the hub.
    QTest::keyClick(day, Qt::Key_Escape);
    EXPECT_EQ(Shown("frmDay"), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Lines(w, TUESDAY), std::vector<std::string>{"9am-1pm (x3)"});
    EXPECT_EQ(w->focusWidget(), Child<QPushButton>(w, "cmdOK"));
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));

    // Return acts as OK: the overview saves, logs and hands back to the hub.
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(hub.calls.back(), "return");
    EXPECT_EQ(Log().back(), "Saving daily shifts and times");
    EXPECT_EQ(test::FileShifts(s.gIniFile, "Tuesday"), std::vector<std::string>{"9am-1pm|3"});
}

TEST_F(FrmViewDayTest, EscCancelsTheVisit)
{
    frmViewDay* w = frmViewDay::Open(s);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Log().back(), "Exiting without saving daily shifts and times");
}

TEST_F(FrmViewDayTest, PrintGreysTheOverviewWhileThePagePrints)
{
    struct Seen {
        bool ok, cancel, print, change, frame;
        QColor line;
    };
    std::vector<Seen> seen;
    frmViewDay* w = nullptr;
    // Records the enabled state of four buttons and the Monday frame, and the text colour of a
    // Monday line.
    const auto look = [&] {
        seen.push_back({Child<QPushButton>(w, "cmdOK")->isEnabled(), Child<QPushButton>(w, "cmdCancel")->isEnabled(),
                        Child<QPushButton>(w, "cmdPrint")->isEnabled(),
                        Child<QPushButton>(w, "cmdChange4")->isEnabled(), Child<QGroupBox>(w, "fraDay1")->isEnabled(),
                        Line(w, MONDAY, 1)->palette().color(QPalette::WindowText)});
    };
    test::FakeCommands services;
    // The print command gets a callback that disables and re-enables the window; this one looks in
    // between.
    services.printDailyShifts = [&](const EnableWindowFn& enableWindow) {
        enableWindow(false);
        look();
        enableWindow(true);
    };
    w = frmViewDay::Open(s);
    ASSERT_TRUE(Child<QPushButton>(w, "cmdPrint")->isEnabled());
    Click(w, "cmdPrint");
    look();
    ASSERT_EQ(seen.size(), 2u);
    const Seen& during = seen[0];
    EXPECT_FALSE(during.ok || during.cancel || during.print || during.change || during.frame);
    // While disabled a line is drawn in grey (128, 128, 128), and in black again afterwards.
    EXPECT_EQ(during.line, QColor(128, 128, 128));
    const Seen& after = seen[1];
    EXPECT_TRUE(after.ok && after.cancel && after.print && after.change && after.frame);
    EXPECT_EQ(after.line, QColor(Qt::black));
    EXPECT_EQ(Lines(w, MONDAY).size(), 4u);
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"})) << "the visit goes on";
}

TEST_F(FrmViewDayTest, ScreenshotWhilePrinting)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    frmViewDay* w = nullptr;
    test::FakeCommands services;
    services.printDailyShifts = [&](const EnableWindowFn& enableWindow) {
        enableWindow(false);
        w->grab().save(QString::fromUtf8(shots) + "/kesta_daily_shifts_printing.png");
        enableWindow(true);
    };
    w = frmViewDay::Open(s);
    Click(w, "cmdPrint");
    w->grab().save(QString::fromUtf8(shots) + "/kesta_daily_shifts.png");
    Click(w, "cmdCancel");
}

TEST_F(FrmViewDayTest, TheProgramsDailyShiftsCommandOpensTheOverview)
{
    KestaProgram program(s);
    // The program's command opens the overview over the hub.
    program.Commands().OpenDailyShifts(s);
    EXPECT_NE(Shown("frmViewDay"), nullptr);
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
}

}  // namespace
}  // namespace kesta
