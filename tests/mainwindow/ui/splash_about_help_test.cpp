/*
 * Tests for the hub's secondary windows: the timed splash, the About box, the program icon and the
 * help manual. Most tests build an frmMain over the fixture's working state, drive the child
 * window with keys, clicks or its timer, and then check both the child and the hub, such as its
 * busy state, cursor and hidden dump-reader menu item. The splash test records each tick through a
 * slot connected after the splash's own timer handler, and Qt runs slots in connection order.
 * Screenshots are saved only when an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <vector>

#include "core/hub_window.h"
#include "mainwindow/splash.h"
#include "mainwindow/ui/frmAbout.h"
#include "mainwindow/ui/frmCredit.h"
#include "mainwindow/ui/frmHelp.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/pictures.h"
#include "platform/scripted_services.h"
#include "platform/ui/window_kit.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using HubWindowsTest = test::HubFixture;

// One key press as the windowing system reports it, without the modifier
// presses QTest would add on its own.
void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers the event synchronously, so the window has reacted by the time the next
    // check runs.
    QApplication::sendEvent(w, &event);
}

// Holds one snapshot per timer tick: the tick counter after the splash's handler ran, which of the
// three pictures are visible, and the embossed logo's top.
struct SplashFrame {
    int tick;
    bool normal, embossed, blank;
    int embossedTop;
};

TEST_F(HubWindowsTest, SplashPlaysItsSequenceAndClosesAtTick15)
{
    // The hub's dump-reader item is checked at the end: a sequence that ends on its own timer must
    // leave it hidden.
    frmMain hub(s);
    // The Shift test passes 60000 here instead and confirms that the tick counter is still 0 after
    // its first keys.
    frmCredit splash(s, 1);
    std::vector<SplashFrame> frames;
    // Connected after the window's own handler, so it sees each tick's result.
    QObject::connect(splash.timSplash, &QTimer::timeout, &splash, [&] {
        frames.push_back({s.gSplashTicks, splash.picLogoNormal->isVisibleTo(&splash),
                          splash.picLogoEmbossed->isVisibleTo(&splash), splash.picBlank->isVisibleTo(&splash),
                          splash.picLogoEmbossed->y()});
    });
    splash.show();
    // QTRY spins the event loop while it polls, so every tick happens inside this wait; the 10 s
    // limit stops a run that never closes.
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 10000);
    EXPECT_EQ(s.gSplashTicks, SPLASH_LAST_TICK);
    EXPECT_FALSE(hub.findChild<QAction*>("mnuHOpenDump")->isVisible());

    // Ticks 1 to 14 must each have left a frame; a frame outside the ranges below keeps expected
    // true and adds no check.
    ASSERT_GE(frames.size(), 14u);
    const int embossedTop = Px(3270);
    const int logoTop = Px(615);
    for (const SplashFrame& f : frames) {
        SCOPED_TRACE(f.tick);
        // Worked: tick 7 expects the embossed logo and the blank shown at embossedTop, tick 12 the
        // same pictures at logoTop, and ticks 5 and 10 show none of the three.
        bool expected = true;
        if (f.tick <= 4) expected = f.normal && !f.embossed && !f.blank;
        if (f.tick == 5 || f.tick == 10) expected = !f.normal && !f.embossed && !f.blank;
        if (f.tick >= 6 && f.tick <= 9) expected = !f.normal && f.embossed && f.blank && f.embossedTop == embossedTop;
        if (f.tick >= 11 && f.tick <= 14) expected = !f.normal && f.embossed && f.blank && f.embossedTop == logoTop;
        EXPECT_TRUE(expected);
    }
}

TEST_F(HubWindowsTest, ShiftAloneRevealsTheDumpReaderCtrlShiftDoesNot)
{
    frmMain hub(s);
    QAction* openDump = hub.findChild<QAction*>("mnuHOpenDump");
    {
        frmCredit splash(s, 60000);
        splash.show();
        // Ctrl held, then Shift; Alt held, then Shift; a plain key.
        Press(&splash, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
        Press(&splash, Qt::Key_Shift, Qt::AltModifier);
        Press(&splash, Qt::Key_A, Qt::NoModifier);
        Press(&splash, Qt::Key_Control, Qt::ShiftModifier);
        EXPECT_TRUE(splash.isVisible());
        EXPECT_FALSE(openDump->isVisible());
        EXPECT_EQ(s.gSplashTicks, 0);

        // The Shift key alone, reported with or without its own modifier.
        Press(&splash, Qt::Key_Shift, Qt::NoModifier);
        EXPECT_FALSE(splash.isVisible());
        EXPECT_TRUE(openDump->isVisible());
        EXPECT_EQ(s.gSplashTicks, SPLASH_LAST_TICK);
        EXPECT_FALSE(splash.timSplash->isActive());
    }
    // The key reaches the splash wherever the focus is.
    WorkingState other;
    frmMain hub2(other);
    frmCredit splash(other, 60000);
    splash.show();
    // The press goes to the second hub, not to the splash, and a letter with the Shift modifier
    // still closes the splash like Shift alone.
    Press(&hub2, Qt::Key_F, Qt::ShiftModifier);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(hub2.findChild<QAction*>("mnuHOpenDump")->isVisible());
}

// Runs the About menu handler and returns the first visible frmAbout among the top-level windows,
// or null if none opened.
frmAbout* OpenAbout(frmMain& hub)
{
    hub.mnuHAbout_Click();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<frmAbout*>(w); box && box->isVisible()) return box;
    return nullptr;
}

TEST_F(HubWindowsTest, AboutBoxRollsOnEAndClosesOnAnyOtherKey)
{
    frmMain hub(s);
    hub.ShowHubWindow();
    QPointer<frmAbout> about = OpenAbout(hub);
    ASSERT_TRUE(about);
    // While the box is open, the hub is busy and shows a wait cursor; the checks after Escape
    // confirm that closing restores both.
    EXPECT_TRUE(hub.IsBusy());
    EXPECT_EQ(hub.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(about->labVersion->text(), QStringLiteral("rev 4.0.10"));
    EXPECT_EQ(about->labTitle->text(), QStringLiteral("Kesta for Windows"));

    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (shots) about->grab().save(QString::fromUtf8(shots) + "/kesta_about.png");
    // 'e' starts the credits roll: the arrow hides, the credits show, and the label climbs from y
    // 150 until its top is above it.
    QTest::keyClick(about, 'e');
    EXPECT_TRUE(about->Rolling());
    EXPECT_TRUE(about->picCredits->isVisibleTo(about));
    EXPECT_FALSE(about->picArrow->isVisibleTo(about));
    EXPECT_TRUE(about->labCredits->text().startsWith(QStringLiteral("Kesta for Windows rev 4.0\nis the creation of")));
    QTRY_VERIFY_WITH_TIMEOUT(about->labCredits->y() < 150, 3000);
    if (shots) {
        about->labCredits->move(0, 10);
        about->grab().save(QString::fromUtf8(shots) + "/kesta_credits.png");
    }
    // A second press, in upper case, restarts the roll from y 150.
    QTest::keyClick(about, 'E');  // again: from the bottom
    EXPECT_EQ(about->labCredits->y(), 150);
    // Shift alone types no character, so it does not count as "any other key" and the box stays
    // open.
    QTest::keyPress(about, Qt::Key_Shift, Qt::ShiftModifier);  // types nothing
    EXPECT_TRUE(about->isVisible());

    QTest::keyClick(about, Qt::Key_Escape);
    QTRY_VERIFY(about.isNull());
    EXPECT_EQ(hub.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(hub.IsBusy());
    EXPECT_TRUE(hub.findChild<QAction*>("mnuHAbout")->isEnabled());

    // Each of these keys closes a freshly opened box; QTRY waits until the QPointer goes null,
    // which shows the box was deleted, not just hidden.
    for (int key : {Qt::Key_Return, Qt::Key_X, Qt::Key_Space}) {
        about = OpenAbout(hub);
        ASSERT_TRUE(about);
        QTest::keyClick(about, static_cast<Qt::Key>(key));
        QTRY_VERIFY(about.isNull());
    }
}

TEST_F(HubWindowsTest, AboutBoxClosesOnAClickButNotOnItsTitleLines)
{
    frmMain hub(s);
    hub.ShowHubWindow();
    QPointer<frmAbout> about = OpenAbout(hub);
    ASSERT_TRUE(about);
    for (QLabel* label : {about->labTitle, about->labVersion, about->labCompany})
        QTest::mouseClick(label, Qt::LeftButton);
    // Lets any close the clicks queued run before the box is checked.
    QApplication::processEvents();
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(about->isVisible());

    QTest::mouseClick(about->picArrow, Qt::LeftButton);
    QTRY_VERIFY(about.isNull());
    EXPECT_EQ(hub.cursor().shape(), Qt::ArrowCursor);

    // A click on the box's margin also puts the screen's pointer back.
    about = OpenAbout(hub);
    ASSERT_TRUE(about);
    // A busy flag set directly on the platform must also be cleared when a click on the margin
    // closes the box, even during a roll.
    platform.busy.SetBusy(true);
    QTest::keyClick(about, 'e');
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(1, 1));
    QTRY_VERIFY(about.isNull());
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_FALSE(hub.IsBusy());
}

// The program's icon is drawn when a picture of it is first asked for: every
// size it offers is the calendar mark, at that size, and the disabled look
// is made from it as from any icon.
TEST_F(HubWindowsTest, ProgramIconDrawsTheMarkAtEverySizeItOffers)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage image = icon.pixmap(size, mode).toImage();
            ASSERT_EQ(image.size(), size);
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
            // Worked: at 16x16 more than 128 of the 256 pixels must have nonzero alpha, in both
            // the normal and the disabled mode.
            EXPECT_GT(inked, size.width() * size.height() / 2) << "mode " << mode;
        }
    }
    // A copy draws the same picture.
    const QIcon copy = icon;
    // The copy must give an identical 32-pixel image, so the drawing does not depend on which
    // handle asks for it first.
    EXPECT_EQ(copy.pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

TEST_F(HubWindowsTest, HelpShowsTheManualBesideTheProgram)
{
    // The manual is the HTML file in the build tree's app folder.
    const std::string manual = std::string(KESTA_BINARY_DIR) + "/app/Kesta40.html";
    frmMain hub(s);
    hub.SetHelpFile(manual);
    hub.ShowHubWindow();
    hub.findChild<QAction*>("mnuHHelp")->trigger();
    frmHelp* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->txtHelp->documentTitle(), QStringLiteral("Kesta for Windows Help"));
    const QString text = help->txtHelp->toPlainText();
    for (const char* topic : {"Agents", "Shifts and times", "Generating a schedule", "Correcting a schedule",
                              "Printing", "Exporting", "setup wizard", "holidays"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic), Qt::CaseInsensitive)) << topic;

    if (const char* dir = std::getenv("KESTA_SCREENSHOT_DIR")) {
        hub.grab().save(QString::fromUtf8(dir) + "/kesta_main.png");
        help->grab().save(QString::fromUtf8(dir) + "/kesta_help.png");
        // Made visible only for the screenshots, so that the Help menu's picture includes the dump
        // item.
        hub.findChild<QAction*>("mnuHOpenDump")->setVisible(true);
        for (const char* name : {"mnuFile", "mnuFPrint", "mnuFExport", "mnuEdit", "mnuGenerate", "mnuHelp"}) {
            auto* menu = hub.findChild<QMenu*>(name);
            menu->adjustSize();
            menu->grab().save(QString::fromUtf8(dir) + "/kesta_" + name + ".png");
        }
    }
    // Escape closes it, from wherever the focus is in the manual.
    help->txtHelp->setFocus();
    QTest::keyClick(help->txtHelp, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    // A missing manual: logged, nothing shown.
    test::TempDir dir;
    // Putting the log in the temporary folder lets the test read what the failed open wrote; the
    // help path names a file that is never created.
    s.gLogFile = dir.File("Kesta40.log");
    hub.SetHelpFile(dir.File("Kesta40.html"));
    hub.findChild<QAction*>("mnuHHelp")->trigger();
    // help is still the window from the first trigger, hidden by Escape, and it must not reappear.
    EXPECT_FALSE(help->isVisible());
    EXPECT_NE(test::ReadAll(s.gLogFile).find("Unable to open help file"), std::string::npos);
    EXPECT_TRUE(platform.messages.asked.empty());
}

}  // namespace
}  // namespace kesta
