// The fonts and printer setup window, driven by its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/program_commands.h"
#include "core/text_file.h"
#include "output/print_setup.h"
#include "output/printer.h"
#include "output/ui/frmPSetup.h"
#include "platform/recording_print_device.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// Every entry of the combo box in list order, so a test can compare the whole list, including its
// order, in one check.
QStringList Entries(const QComboBox* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i) all << list->itemText(i);
    return all;
}

// The first visible frmPSetup among the top-level widgets, or null when none shows; tests read
// null as the dialog having been closed by OK or Cancel.
frmPSetup* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmPSetup*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// A device listed as the PDF printer is: its entry names the folder.
struct FolderDevice : RecordingPrintDevice {
    using RecordingPrintDevice::RecordingPrintDevice;
    // Overrides the listed name so the printers list shows folder text instead of the device name
    // "PDF file"; the OK test checks that neither text reaches the working file.
    std::string ListedName() const override { return "PDF files in ~/Documents/Kesta"; }
};

class FrmPSetupTest : public test::HubFixture {
protected:
    // Members are set up before this body runs, so the fonts are loaded from the installed
    // devices. "Comic Relief" is left out of both devices' font lists so that opening the dialog
    // has a font to replace.
    FrmPSetupTest()
    {
        LoadPrinterFonts(s, Printer(program.Printers()));
        s.gCalendarTitle = "March 2027 Kesta Schedule";
        s.gCalendarNotes = "Call in sick before 7am";
        s.gCalendarFont = "Times New Roman";
        s.gCalendarCopies = "2";
        s.gCalendarUseFirstName = "1";
        s.gCalendarHideTimeText = "2";
        s.gGridTitle = "Grid";
        s.gGridNotes = "Grid notes";
        s.gGridFont = "Arial";
        s.gGridCopies = "1";
        s.gTearsheetFont = "Comic Relief";  // not on this printer
        s.gTearsheetFontsize = "30";
        s.gEmailSubject = "Your shifts";
        s.gEmailBody = "You have been assigned";
        s.gOutlookSubject = "Shift";
        s.gOutlookBody = "Body";
    }
    // Cancels any dialog a test left open, so the next test starts with none showing.
    ~FrmPSetupTest() override
    {
        if (frmPSetup* d = OpenDialog()) d->cmdCancel_Click();
    }

    // Looks a control up by object name and records a failure naming it when absent, rather than
    // stopping the test.
    template <class T>
    T* Find(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Both devices offer the same three fonts, so switching printers leaves the font lists
    // unchanged.
    std::shared_ptr<RecordingPrintDevice> office = std::make_shared<RecordingPrintDevice>(
        "Front desk", std::vector<std::string>{"Times New Roman", "Arial", "Courier New"});
    std::shared_ptr<FolderDevice> pdf =
        std::make_shared<FolderDevice>("PDF file", std::vector<std::string>{"Times New Roman", "Arial", "Courier New"});
    // The program whose printer the dialog sets up; its commands are in force
    // only where a test puts them.
    KestaProgram program{s};
    // Program commands are off by default; the tests that call Program() install them in a scope
    // of their own.
    ProgramCommandsScope quiet{nullptr};
    // Index 1 makes the PDF device current at the start, which the opening test checks.
    PrintDevicesScope printers{program.Printers(), {office, pdf}, 1};
    test::RecordingHub hub;
};

TEST_F(FrmPSetupTest, OpeningShowsTheSettingsAndReplacesAFontThePrinterLacks)
{
    // Open returns with the dialog already shown, so the test drives its controls directly while
    // the hub is disabled and hidden.
    frmPSetup* w = frmPSetup::Open(s, program.ThePrinter());
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->windowTitle().toStdString(), hub.placement.caption);

    auto* calendarFont = Find<QComboBox>(w, "cmbCalendarFont");
    // Sorted by name, although the device lists "Times New Roman" first.
    EXPECT_EQ(Entries(calendarFont), (QStringList{"Arial", "Courier New", "Times New Roman"}));
    EXPECT_EQ(calendarFont->currentText(), "Times New Roman");
    EXPECT_EQ(Find<QComboBox>(w, "cmbGridFont")->currentText(), "Arial");
    // The printer's first font, in the state at once.
    EXPECT_EQ(s.gTearsheetFont, "Times New Roman");
    EXPECT_EQ(Find<QComboBox>(w, "cmbTearsheetFont")->currentText(), "Times New Roman");
    // The stored size 30 is not shown here; the Cancel test shows the state keeps 30 until OK.
    EXPECT_EQ(Find<QComboBox>(w, "cmbTearsheetFontsize")->currentText(), "12");
    EXPECT_EQ(Find<QComboBox>(w, "cmbTearsheetFontsize")->count(), 21);
    // The stored "1" ticks this box, and the hide-time value "2" leaves the next one clear.
    EXPECT_TRUE(Find<QCheckBox>(w, "chkCalendarUseFirst")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(w, "chkCalendarHideTime")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(w, "txtCalendarNotes")->text(), "Call in sick before 7am");
    EXPECT_EQ(Find<QLineEdit>(w, "txtCalendarCopies")->text(), "2");
    EXPECT_EQ(Find<QLineEdit>(w, "txtOutlookBody")->text(), "Body");
    auto* printersList = Find<QComboBox>(w, "cmbPrinters");
    EXPECT_EQ(Entries(printersList), (QStringList{"Front desk", "PDF files in ~/Documents/Kesta"}));
    EXPECT_EQ(printersList->currentIndex(), 1);
    // Opening also writes a line to the log.
    EXPECT_NE(test::ReadAll(s.gLogFile).find("Viewing fonts and printer setup"), std::string::npos);
}

TEST_F(FrmPSetupTest, OkStoresWhatTheControlsHoldAndSaves)
{
    frmPSetup* w = frmPSetup::Open(s, program.ThePrinter());
    auto* title = Find<QLineEdit>(w, "txtCalendarTitle");
    title->clear();
    QTest::keyClicks(title, "New title");
    // An empty copies field keeps the old value ("1"), while "0" typed for the calendar is stored
    // as is.
    Find<QLineEdit>(w, "txtGridCopies")->setText("");
    Find<QLineEdit>(w, "txtCalendarCopies")->setText("0");
    Find<QCheckBox>(w, "chkCalendarHideTime")->setChecked(true);
    Find<QCheckBox>(w, "chkCalendarUseFirst")->setChecked(false);
    // The list's first size stores as "4".
    Find<QComboBox>(w, "cmbTearsheetFontsize")->setCurrentIndex(0);
    Find<QComboBox>(w, "cmbGridFont")->setCurrentText("Courier New");
    QTest::mouseClick(Find<QPushButton>(w, "cmdOK"), Qt::LeftButton);

    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(hub.calls.back(), "return");
    EXPECT_EQ(s.gCalendarTitle, "New title");
    EXPECT_EQ(s.gCalendarCopies, "0");
    EXPECT_EQ(s.gGridCopies, "1");
    EXPECT_EQ(s.gCalendarHideTimeText, "1");
    EXPECT_EQ(s.gCalendarUseFirstName, "0");
    EXPECT_EQ(s.gTearsheetFontsize, "4");
    EXPECT_EQ(s.gGridFont, "Courier New");
    const auto file = ReadTextFile(s.gIniFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("Calendar Title=New title"), std::string::npos);
    // The chosen printer, the PDF device's name and its folder text are all kept out of the
    // working file.
    EXPECT_EQ(file->find("Front desk"), std::string::npos);
    EXPECT_EQ(file->find("PDF file"), std::string::npos);
    EXPECT_EQ(file->find("Documents"), std::string::npos);
}

TEST_F(FrmPSetupTest, CancelStoresNothingButTheReplacedFontStays)
{
    frmPSetup* w = frmPSetup::Open(s, program.ThePrinter());
    Find<QLineEdit>(w, "txtCalendarTitle")->setText("Not kept");
    Find<QComboBox>(w, "cmbTearsheetFontsize")->setCurrentIndex(20);
    // Escape in a text field cancels the whole dialog.
    QTest::keyClick(Find<QLineEdit>(w, "txtCalendarTitle"), Qt::Key_Escape);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(s.gCalendarTitle, "March 2027 Kesta Schedule");
    // The size change is dropped, but the font replaced on opening was already written to the
    // state and stays.
    EXPECT_EQ(s.gTearsheetFontsize, "30");
    EXPECT_EQ(s.gTearsheetFont, "Times New Roman");
    // Cancel saves nothing, so no working file exists.
    EXPECT_FALSE(ReadTextFile(s.gIniFile).has_value());
    EXPECT_EQ(hub.calls.back(), "return");
}

TEST_F(FrmPSetupTest, AChosenPrinterIsCurrentAtOnceAndNeverStored)
{
    frmPSetup* w = frmPSetup::Open(s, program.ThePrinter());
    auto* printersList = Find<QComboBox>(w, "cmbPrinters");
    // Each change of the list makes that device current at once, without waiting for OK.
    printersList->setCurrentIndex(0);
    EXPECT_EQ(program.Printers().Current(), office);
    // The PDF printer's entry names its folder; choosing it chooses the printer.
    printersList->setCurrentIndex(1);
    EXPECT_EQ(program.Printers().Current(), pdf);
    printersList->setCurrentIndex(0);
    // Cancel does not undo the printer choice; the office device stays current.
    QTest::mouseClick(Find<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(program.Printers().Current(), office);

    // The next print goes to it; the working file never names it.
    ProgramCommandsScope running(&program.Commands());
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    s.gScheduleExists = 1;
    // Only the first box is ticked, which the log reports as a "Full calendar" printed to the
    // current device.
    s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    s.gCalendarCopies = "1";
    Program().Print(s);
    EXPECT_EQ(office->documents.size(), 1u);
    EXPECT_TRUE(pdf->documents.empty());
    const auto file = ReadTextFile(s.gIniFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->find("Front desk"), std::string::npos);
    EXPECT_NE(test::ReadAll(s.gLogFile).find("Full calendar printed to Front desk"), std::string::npos);
}

TEST_F(FrmPSetupTest, TheProgramsCommandOpensTheDialog)
{
    ProgramCommandsScope running(&program.Commands());
    Program().OpenPrintSetup(s);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
    // Opening the dialog disables and hides the hub but does not mark the program busy.
    EXPECT_FALSE(platform.busy.IsBusy());
}

TEST_F(FrmPSetupTest, ChoosingACalendarFontOrSizeMarksTheScheduleChanged)
{
    frmPSetup* w = frmPSetup::Open(s, program.ThePrinter());
    EXPECT_EQ(s.gDirty, DirtyState::None) << "opening alone changes nothing";
    // Calling the size handler directly marks the schedule changed, unlike opening, which left it
    // clean.
    w->cmbTearsheetFontsize_Change();
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
}

}  // namespace
}  // namespace kesta
