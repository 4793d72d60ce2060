// Every window of both programs that keeps its size offers no maximise
// button: there is nothing to grow into. The other title bar buttons stay as
// each window has them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/ui/frmBoth.h"
#include "editors/ui/frmDay.h"
#include "editors/ui/frmHolidays.h"
#include "editors/ui/frmRestrictions.h"
#include "editors/ui/frmViewDay.h"
#include "generation/ui/frmIndividualDay.h"
#include "generation/ui/frmWholeCalendar.h"
#include "mainwindow/ui/frmAbout.h"
#include "mainwindow/ui/frmCredit.h"
#include "mainwindow/ui/frmHelp.h"
#include "mainwindow/ui/frmMain.h"
#include "output/printer.h"
#include "output/ui/frmChooseRecipient.h"
#include "output/ui/frmPSetup.h"
#include "platform/print_device.h"
#include "platform/ui/window_kit.h"
#include "tests/support/hub_fixture.h"
#include "wizard/ui/frmDay.h"
#include "wizard/ui/frmMain.h"

namespace kesta {
namespace {

// The buttons a window asks the desktop for. Qt spells out the defaults in
// windowFlags() when a window names none of its own.
bool Offers(const QWidget& w, Qt::WindowType button)
{
    // A frameless window has no title bar, and a customised one without the title hint drops it
    // too, so neither offers any title bar button whatever its other flags say.
    const Qt::WindowFlags flags = w.windowFlags();
    if (flags & Qt::FramelessWindowHint) return false;
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)) return false;
    return flags.testFlag(button);
}

bool KeepsItsSize(QWidget& w)
{
    // Activating the layout now applies its size constraints to the minimum and maximum sizes, so
    // a window fixed by its layout counts as fixed before it is ever shown.
    if (w.layout()) w.layout()->activate();
    return w.minimumSize() == w.maximumSize();
}

class FixedWindowsTest : public test::HubFixture {};

// The kit's own set-up is the model every window below should match: fixed size, minimise and
// title kept, no maximise or full screen.
TEST_F(FixedWindowsTest, AWindowOfTheKitHasMinimiseButNoMaximise)
{
    QWidget w;
    SetUpFixedWindow(&w, "frmSample", 3000, 2000);
    EXPECT_TRUE(KeepsItsSize(w));
    EXPECT_FALSE(Offers(w, Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(Offers(w, Qt::WindowFullscreenButtonHint));
    EXPECT_TRUE(Offers(w, Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(Offers(w, Qt::WindowTitleHint));
}

TEST_F(FixedWindowsTest, NoWindowThatKeepsItsSizeOffersMaximise)
{
    // Each case builds a fresh window, and minimize records whether that window is expected to
    // keep its minimise button.
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool minimize;  // the minimise button each window keeps
    };
    // The printer wraps these devices and is captured by reference in the fonts and printer case,
    // so both must outlive the loop.
    PrintDevices printers;
    Printer printer{printers};
    const std::vector<Case> cases = {
        {"Kesta40 main window", [this] { return new frmMain(s); }, true},
        {"wizard window", [this] { return new wizard::frmMain(s); }, false},
        {"wizard weekday page", [this] { return new wizard::frmDay(s); }, false},
        {"holidays", [this] { return new frmHolidays(s); }, true},
        {"restrictions", [this] { return new frmRestrictions(s); }, true},
        {"constraints", [this] { return new frmBoth(s); }, true},
        {"weekday overview", [this] { return new frmViewDay(s); }, false},
        {"shift editor", [this] { return new frmDay(s, nullptr, {}); }, false},
        {"calendar view", [this] { return new frmWholeCalendar(s); }, false},
        {"day editor", [this] { return new frmIndividualDay(s); }, false},
        {"fonts and printer", [&] { return new frmPSetup(s, printer); }, true},
        {"recipient choice", [] { return new frmChooseRecipient("pat", {}); }, false},
        {"about box", [this] { return new frmAbout(s); }, false},
        {"splash window", [this] { return new frmCredit(s); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w(c.make());
        // With delete-on-close off, the unique_ptr stays the only owner and deletes each window
        // once at the end of its pass.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_TRUE(KeepsItsSize(*w));
        EXPECT_FALSE(Offers(*w, Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(Offers(*w, Qt::WindowFullscreenButtonHint));
        // Minimise is compared both ways, so a window that gains or loses it fails just as one
        // offering maximise does.
        EXPECT_EQ(Offers(*w, Qt::WindowMinimizeButtonHint), c.minimize);
    }

    // The help window can be resized, and maximised.
    frmHelp help;
    // The help window is the contrast: it can grow, so it neither keeps its size nor withholds
    // maximise.
    EXPECT_FALSE(KeepsItsSize(help));
    EXPECT_TRUE(Offers(help, Qt::WindowMaximizeButtonHint));
}

}  // namespace
}  // namespace kesta
