// The printer fonts are read when the fonts and printer setup first needs
// them, not at start: the start's call leaves the list to the dialog, which
// fills it as the start would have, from the printer current at that moment.
#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <string>
#include <vector>

#include "output/print_setup.h"
#include "output/printer.h"
#include "output/ui/frmPSetup.h"
#include "output/ui/printer_fonts.h"
#include "platform/recording_print_device.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

struct CountingFonts : RecordingPrintDevice {
    using RecordingPrintDevice::RecordingPrintDevice;
    std::vector<std::string> FontNames() const override
    {
        ++asked;
        return RecordingPrintDevice::FontNames();
    }
    mutable int asked = 0;
};

std::vector<std::string> All(const Table1<std::string>& t)
{
    std::vector<std::string> all;
    for (int i = t.Lower(); i <= t.Upper(); ++i) all.push_back(t(i));
    return all;
}

class PrinterFontsTest : public test::HubFixture {
protected:
    std::shared_ptr<CountingFonts> office =
        std::make_shared<CountingFonts>("Front desk", std::vector<std::string>{"Times New Roman", " ", "Arial"});
    std::shared_ptr<CountingFonts> other =
        std::make_shared<CountingFonts>("Back office", std::vector<std::string>{"Courier New"});
    PrintDevices printers;
    PrintDevicesScope scope{printers, {office, other}, 0};
    Printer printer{printers};
    test::RecordingHub hub;
};

TEST_F(PrinterFontsTest, TheStartLeavesTheFontsToTheDialogWhichReadsThemOnce)
{
    LoadPrinterFonts(s);
    EXPECT_EQ(office->asked, 0) << "the start reads no fonts";

    // What the start used to fill in, read from the same printer.
    WorkingState expected;
    LoadPrinterFonts(expected, printer);
    office->asked = 0;

    frmPSetup* w = frmPSetup::Open(s, printer);
    EXPECT_EQ(All(s.gPrinterFonts), All(expected.gPrinterFonts));
    EXPECT_EQ(All(s.gPrinterFonts), (std::vector<std::string>{"Times New Roman", "Arial", "", ""}));
    EXPECT_EQ(w->findChild<QComboBox*>("cmbCalendarFont")->count(), 2);
    w->cmdCancel_Click();

    // Read once: a printer chosen later does not change the list.
    printers.MakeCurrent(1);
    frmPSetup* again = frmPSetup::Open(s, printer);
    EXPECT_EQ(All(s.gPrinterFonts), All(expected.gPrinterFonts));
    EXPECT_EQ(other->asked, 1) << "its font count only";
    again->cmdCancel_Click();
}

}  // namespace
}  // namespace kesta
