// The fonts and printer setup's decisions and the printer's font list.
#include "output/print_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

// The printers the tests' printer objects draw on.
PrintDevices& TestPrinters()
{
    static PrintDevices printers;
    return printers;
}

std::vector<std::string> Fonts(const WorkingState& s)
{
    std::vector<std::string> all;
    for (int i = s.gPrinterFonts.Lower(); i <= s.gPrinterFonts.Upper(); ++i) all.push_back(s.gPrinterFonts(i));
    return all;
}

TEST(LoadPrinterFonts, KeepsThePrintersOrderWithoutEmptyAndBlankNames)
{
    struct Case {
        std::vector<std::string> printer;
        std::vector<std::string> expected;  // every element, the empty tail included
    };
    const std::vector<Case> cases{
        {{"Zapf", "", "Arial", " ", "  ", "Courier"}, {"Zapf", "Arial", "  ", "Courier", "", "", ""}},
        {{" ", ""}, {"", "", ""}},
        {{}, {""}},
    };
    for (const Case& c : cases) {
        auto device = std::make_shared<RecordingPrintDevice>("P", c.printer);
        PrintDevicesScope scope(TestPrinters(), {device}, 0);
        WorkingState s;
        LoadPrinterFonts(s, Printer(TestPrinters()));
        EXPECT_EQ(Fonts(s), c.expected);
    }
    // No printer at all: one empty element, and start-up goes on.
    PrintDevicesScope none(TestPrinters(), {}, 0);
    WorkingState s;
    LoadPrinterFonts(s, Printer(TestPrinters()));
    EXPECT_EQ(Fonts(s), std::vector<std::string>{""});
}

TEST(PrintSetupFonts, AStoredFontTheListLacksBecomesThePrintersFirstFont)
{
    WorkingState s;
    s.gPrinterFonts = MakeTable<std::string>(4);
    for (int i = 0; i < 4; ++i)
        s.gPrinterFonts.Set(std::vector<std::string>{"Zapf", "Arial", "Times New Roman", " "}[i], i);
    s.gCalendarFont = "Times New Roman";
    s.gGridFont = "arial";              // other letter case
    s.gTearsheetFont = "Comic Relief";  // not installed
    const FontLists lists = PrepareFontLists(s, 4);
    EXPECT_EQ(lists.names, (std::vector<std::string>{"Zapf", "Arial", "Times New Roman"}));
    EXPECT_EQ(s.gCalendarFont, "Times New Roman");
    EXPECT_EQ(s.gGridFont, "Zapf");
    EXPECT_EQ(s.gTearsheetFont, "Zapf");

    // A family stored with the foundry it was once listed with takes the
    // family's own entry; a foundry of a family the printer lacks does not.
    s.gCalendarFont = "Times New Roman [urw]";
    s.gGridFont = "Comic Relief [urw]";
    s.gTearsheetFont = "Arial [";
    PrepareFontLists(s, 4);
    EXPECT_EQ(s.gCalendarFont, "Times New Roman");
    EXPECT_EQ(s.gGridFont, "Zapf");
    EXPECT_EQ(s.gTearsheetFont, "Zapf");

    // A printer with fewer fonts than the list shows only as many.
    s.gCalendarFont = "Times New Roman";
    EXPECT_EQ(PrepareFontLists(s, 2).names, (std::vector<std::string>{"Zapf", "Arial"}));
    EXPECT_EQ(s.gCalendarFont, "Zapf");

    // No fonts at all: the settings become empty, and OK will store the default.
    WorkingState none;
    none.gCalendarFont = "Arial";
    EXPECT_TRUE(PrepareFontLists(none, 0).names.empty());
    EXPECT_EQ(none.gCalendarFont, "");
}

TEST(PrintSetupShown, TearsheetSizeAndFlags)
{
    const std::vector<std::pair<std::string, std::string>> sizes{
        {"4", "4"},    {"24", "24"}, {"8", "8"},     {"3", "12"},  {"0", "12"},    {"", "12"},
        {"abc", "12"}, {"30", "12"}, {"10.5", "12"}, {"-5", "12"}, {"16pt", "16"},
    };
    for (const auto& [stored, shown] : sizes) EXPECT_EQ(TearsheetSizeShown(stored), shown) << stored;
    EXPECT_EQ(TearsheetSizeEntries().size(), 21u);
    EXPECT_EQ(TearsheetSizeEntries()[8], "12");

    const std::vector<std::pair<std::string, bool>> flags{
        {"1", true}, {"1.0", true}, {"0", false}, {"2", false}, {"yes", false}, {"", false},
    };
    for (const auto& [stored, ticked] : flags) EXPECT_EQ(FlagShownTicked(stored), ticked) << stored;
}

struct PrintSetupStore : test::PrintFixture {};

TEST_F(PrintSetupStore, OkStoresEveryTextAndPutsInTheDefaults)
{
    PrintSetupValues v;
    v.calendarTitle = "T";
    v.calendarNotes = "N";
    v.calendarFont = "";
    v.calendarCopies = "";
    v.calendarUseFirst = true;
    v.gridTitle = "GT";
    v.gridNotes = "GN";
    v.gridFont = "Arial";
    v.gridCopies = "0";
    v.tearsheetFont = "";
    v.tearsheetSize = "";
    v.emailSubject = "ES";
    v.emailBody = "EB";
    v.outlookSubject = "OS";
    v.outlookBody = "OB";
    s.gDirty = DirtyState::Clean;
    StorePrintSetup(s, v);
    EXPECT_EQ(s.gCalendarTitle, "T");
    EXPECT_EQ(s.gCalendarNotes, "N");
    EXPECT_EQ(s.gCalendarFont, "Times New Roman");
    EXPECT_EQ(s.gCalendarCopies, "1");
    EXPECT_EQ(s.gCalendarUseFirstName, "1");
    EXPECT_EQ(s.gCalendarHideTimeText, "0");
    EXPECT_EQ(s.gGridFont, "Arial");
    EXPECT_EQ(s.gGridCopies, "0");
    EXPECT_EQ(s.gTearsheetFont, "Times New Roman");
    EXPECT_EQ(s.gTearsheetFontsize, "12");
    EXPECT_EQ(s.gOutlookBody, "OB");
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    const auto file = ReadTextFile(s.gIniFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("Calendar Copies=1"), std::string::npos);
    EXPECT_NE(file->find("Office Grid Copies=0"), std::string::npos);
    EXPECT_NE(Log().find("Closing font and printer setup"), std::string::npos);

    // Copies are stored as typed, whatever they are.
    v.calendarCopies = "-3x";
    v.tearsheetSize = "24";
    StorePrintSetup(s, v);
    EXPECT_EQ(s.gCalendarCopies, "-3x");
    EXPECT_EQ(s.gTearsheetFontsize, "24");

    // Control characters pasted into a text go no further than the box.
    v.calendarTitle = "July\t2027";
    v.emailBody = "Dear\fall,\x1b[0m";
    v.outlookSubject = "Shift\r\nBcc: x@example.com";
    StorePrintSetup(s, v);
    EXPECT_EQ(s.gCalendarTitle, "July 2027");
    EXPECT_EQ(s.gEmailBody, "Dear all, [0m");
    EXPECT_EQ(s.gOutlookSubject, "Shift Bcc: x@example.com");
}

// A device whose list entry says more than its name, as the PDF printer's does.
struct FolderDevice : RecordingPrintDevice {
    using RecordingPrintDevice::RecordingPrintDevice;
    std::string ListedName() const override { return "PDF files in ~/Documents/Kesta"; }
};

TEST(PrinterChoice, TheLastOfEqualNamesWinsAndNothingElseChanges)
{
    auto a = std::make_shared<RecordingPrintDevice>("Office");
    auto b = std::make_shared<FolderDevice>("PDF file");
    auto c = std::make_shared<RecordingPrintDevice>("Office");
    PrintDevicesScope scope(TestPrinters(), {a, b, c}, 1);
    PrinterChoices choices = ListPrinters(TestPrinters());
    EXPECT_EQ(choices.names, (std::vector<std::string>{"Office", "PDF file", "Office"}));
    EXPECT_EQ(choices.shown, (std::vector<std::string>{"Office", "PDF files in ~/Documents/Kesta", "Office"}));
    EXPECT_EQ(choices.selected, 1);
    ChoosePrinter(TestPrinters(), "Office");
    EXPECT_EQ(TestPrinters().Current(), c);
    EXPECT_EQ(ListPrinters(TestPrinters()).selected, 2);
    ChoosePrinter(TestPrinters(), "");
    ChoosePrinter(TestPrinters(), "Nobody");
    ChoosePrinter(TestPrinters(), "PDF files in ~/Documents/Kesta");  // an entry's text is not a name
    EXPECT_EQ(TestPrinters().Current(), c);
    ChoosePrinter(TestPrinters(), "PDF file");
    EXPECT_EQ(TestPrinters().Current(), b);
}

}  // namespace
}  // namespace kesta
