/*
 * Edits the stored settings of the calendar, office grid and tearsheet reports, the two kinds of
 * message, and the printer. Open builds the window, runs Form_Load through OpenOverHub to fill the
 * font and size lists, then Form_Activate to fill the printer list and show the stored values.
 * Activate must follow Load, because selecting a stored font or size only works once the lists
 * hold their entries. OK gathers every field into one PrintSetupValues and stores it; Cancel
 * stores nothing. Both close the window through Form_Unload. A printer picked in the list is
 * chosen at once through ChoosePrinter, not at OK; filling_ keeps the dialog's own filling of that
 * list from choosing.
 */
#include "output/ui/frmPSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "core/convert.h"
#include "core/log.h"
#include "output/print_setup.h"
#include "output/printer.h"
#include "output/ui/printer_fonts.h"
#include "platform/print_device.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// The window covers the hub's client area exactly.
constexpr int WINDOW_WIDTH = 9015;
constexpr int WINDOW_HEIGHT = 6360;
constexpr int FRAME_WIDTH = 4320;
constexpr int LEFT_COLUMN = 120;
constexpr int RIGHT_COLUMN = 4575;
// The inner width leaves 120 on each side of a frame: 120 + 4080 + 120 = 4320.
constexpr int INNER_WIDTH = FRAME_WIDTH - 240;

// A caption above a box, both inside a frame.
QLineEdit* LabelledBox(QGroupBox* frame, const char* label, const char* labelCaption, const char* box, int top,
                       int width = INNER_WIDTH)
{
    // The caption is 195 high and the box starts 210 below its top. A pair at 270 spans 270 to
    // 765, so the next pair fits at 840.
    Label(frame, label, labelCaption, 120, top, width, 195);
    return TextBox(frame, box, 120, top + 210, width, 285);
}

void SelectEntry(QComboBox* list, const std::string& text)
{
    // An entry the list does not have leaves the selection as it was.
    const int i = list->findText(ToQ(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The match is exact and case-sensitive, so "arial" does not select "Arial".
    if (i >= 0) list->setCurrentIndex(i);
}

std::string Selected(const QComboBox* list)
{
    // With nothing selected (index -1, as in an empty font list) the result is an empty string.
    return list->currentIndex() >= 0 ? FromQ(list->currentText()) : std::string();
}

}  // namespace

frmPSetup::frmPSetup(WorkingState& s, Printer& printer) : QWidget(nullptr, Qt::Window), s_(s), printer_(printer)
{
    SetUpFixedWindow(this, "frmPSetup", WINDOW_WIDTH, WINDOW_HEIGHT);

    // Top row: the two month reports.
    auto* fraCalendar = Frame(this, "fraCalendar", "Full calendar setup", LEFT_COLUMN, 180, FRAME_WIDTH, 2160);
    txtCalendarTitle = LabelledBox(fraCalendar, "labCalendarTitle", "Title:", "txtCalendarTitle", 270);
    txtCalendarNotes = LabelledBox(fraCalendar, "labCalendarRemarks", "Remarks:", "txtCalendarNotes", 840);
    Label(fraCalendar, "labCaledarFont", "Font:", 120, 1410, 1935, 195);
    cmbCalendarFont = DropDown(fraCalendar, "cmbCalendarFont", 120, 1620, 1935, 315);
    Label(fraCalendar, "labCalendarCopies", "Copies:", 2175, 1410, 615, 195);
    txtCalendarCopies = TextBox(fraCalendar, "txtCalendarCopies", 2175, 1620, 555, 285);
    // This is the starting text only; Form_Activate replaces it with the stored copies.
    txtCalendarCopies->setText("1");
    Label(fraCalendar, "labCalendarUseFirst", "Use first name:", 2880, 1440, 1110, 195);
    chkCalendarUseFirst = CheckBox(fraCalendar, "chkCalendarUseFirst", "", 3990, 1410, 210, 255);
    Label(fraCalendar, "labCalendarHideTime", "Hide time text:", 2880, 1770, 1110, 195);
    chkCalendarHideTime = CheckBox(fraCalendar, "chkCalendarHideTime", "", 3990, 1740, 210, 255);

    auto* fraGrid = Frame(this, "fraGrid", "Office grid setup", RIGHT_COLUMN, 180, FRAME_WIDTH, 2160);
    txtGridTitle = LabelledBox(fraGrid, "labGridTitle", "Title:", "txtGridTitle", 270);
    txtGridNotes = LabelledBox(fraGrid, "labGridRemarks", "Remarks:", "txtGridNotes", 840);
    Label(fraGrid, "labGridFont", "Font:", 120, 1410, 1935, 195);
    cmbGridFont = DropDown(fraGrid, "cmbGridFont", 120, 1620, 1935, 315);
    Label(fraGrid, "labGridCopies", "Copies:", 2175, 1410, 615, 195);
    txtGridCopies = TextBox(fraGrid, "txtGridCopies", 2175, 1620, 555, 285);
    txtGridCopies->setText("1");

    // Middle row: the two kinds of message.
    auto* fraEmail = Frame(this, "fraEmail", "E-mail setup", LEFT_COLUMN, 2520, FRAME_WIDTH, 1440);
    txtEmailSubject = LabelledBox(fraEmail, "labEmailSubject", "Subject line:", "txtEmailSubject", 270);
    txtEmailBody = LabelledBox(fraEmail, "labEmailBody", "Body text:", "txtEmailBody", 840);
    auto* fraOutlook = Frame(this, "fraOutlook", "MS Outlook setup", RIGHT_COLUMN, 2520, FRAME_WIDTH, 1440);
    txtOutlookSubject = LabelledBox(fraOutlook, "labOutlookSubject", "Subject line:", "txtOutlookSubject", 270);
    txtOutlookBody = LabelledBox(fraOutlook, "labOutlookBody", "Body text:", "txtOutlookBody", 840);

    // Bottom row: the printer and the tearsheet.
    auto* frmPrinter = Frame(this, "frmPrinter", "Printer setup", LEFT_COLUMN, 4140, FRAME_WIDTH, 1020);
    Label(frmPrinter, "labDefault", "Default printer:", 120, 300, INNER_WIDTH, 195);
    cmbPrinters = DropDown(frmPrinter, "cmbPrinters", 120, 540, INNER_WIDTH, 315);
    auto* fraTearsheet = Frame(this, "fraTearsheet", "Tearsheet setup", RIGHT_COLUMN, 4140, FRAME_WIDTH, 1020);
    Label(fraTearsheet, "Label1", "Font:", 120, 300, 2775, 195);
    cmbTearsheetFont = DropDown(fraTearsheet, "cmbTearsheetFont", 120, 540, 2775, 315);
    Label(fraTearsheet, "labTearsheetFontsize", "Font size:", 3015, 300, 1065, 195);
    cmbTearsheetFontsize = DropDown(fraTearsheet, "cmbTearsheetFontsize", 3015, 540, 1065, 315);

    cmdOK = Button(this, "cmdOK", "&OK", 3060, 5520, 1335, 375);
    cmdCancel = Button(this, "cmdCancel", "&Cancel", 4620, 5520, 1335, 375);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // currentIndexChanged also fires when the code itself changes the index (clear,
    // setCurrentIndex), so filling_ keeps those changes from choosing a printer.
    connect(cmbPrinters, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cmbPrinters_Click();
    });
    // Only a choice of the user changes the text; the dialog's own filling does not.
    connect(cmbCalendarFont, &QComboBox::textActivated, this, [this] { cmbCalendarFont_Change(); });
    connect(cmbTearsheetFontsize, &QComboBox::textActivated, this, [this] { cmbTearsheetFontsize_Change(); });
}

frmPSetup* frmPSetup::Open(WorkingState& s, Printer& printer)
{
    auto* w = new frmPSetup(s, printer);
    // Form_Load runs in OpenOverHub's callback, before Form_Activate selects among the entries
    // Load added.
    OpenOverHub(w, [w] { w->Form_Load(); });
    w->Form_Activate();
    w->cmdOK->setFocus();
    return w;
}

void frmPSetup::Form_Load()
{
    RemoveCloseFromSystemMenu(this);
    WriteLog(s_, "Viewing fonts and printer setup");
    // The printers of this moment, as a print would find them.
    printer_.Devices().Refresh();

    LoadPendingPrinterFonts(s_, printer_);
    // FontCount is that of the printer's current device.
    const FontLists lists = PrepareFontLists(s_, printer_.FontCount());
    std::vector<std::string> sorted = lists.names;
    // A sorted list box orders without regard to case.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
    for (QComboBox* list : {cmbCalendarFont, cmbGridFont, cmbTearsheetFont}) {
        for (const std::string& name : sorted) list->addItem(ToQ(name));
        // Each list starts on its first name, or on no entry when there are no fonts.
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    }
    for (const std::string& size : TearsheetSizeEntries()) cmbTearsheetFontsize->addItem(ToQ(size));
    // The default size stays selected unless Form_Activate finds a stored size among the entries.
    SelectEntry(cmbTearsheetFontsize, DEFAULT_TEARSHEET_SIZE);
}

void frmPSetup::Form_Activate()
{
    const PrinterChoices printers = ListPrinters(printer_.Devices());
    // Clearing the list changes its index, which must not reach ChoosePrinter.
    filling_ = true;
    cmbPrinters->clear();
    // The entry reads as the printer is listed; its data is the name that
    // choosing goes by.
    for (std::size_t i = 0; i < printers.names.size(); ++i)
        cmbPrinters->addItem(ToQ(printers.shown[i]), ToQ(printers.names[i]));
    // Starting from no selection makes the selection below a real change of index.
    cmbPrinters->setCurrentIndex(-1);
    // The entry that stands for a queue whose server cannot be asked chooses
    // nothing: the queue stays current.
    filling_ = printers.standsIn;
    if (printers.selected >= 0) cmbPrinters->setCurrentIndex(printers.selected);
    // From here on, only the user's changes of the list choose a printer.
    filling_ = false;

    // A stored font or size missing from its list leaves the selection Form_Load made.
    const PrintSetupValues v = ShownPrintSetup(s_);
    SelectEntry(cmbTearsheetFontsize, v.tearsheetSize);
    chkCalendarUseFirst->setChecked(v.calendarUseFirst);
    chkCalendarHideTime->setChecked(v.calendarHideTime);
    txtCalendarTitle->setText(ToQ(v.calendarTitle));
    txtCalendarNotes->setText(ToQ(v.calendarNotes));
    SelectEntry(cmbCalendarFont, v.calendarFont);
    txtGridTitle->setText(ToQ(v.gridTitle));
    txtGridNotes->setText(ToQ(v.gridNotes));
    SelectEntry(cmbGridFont, v.gridFont);
    txtCalendarCopies->setText(ToQ(v.calendarCopies));
    txtGridCopies->setText(ToQ(v.gridCopies));
    SelectEntry(cmbTearsheetFont, v.tearsheetFont);
    txtEmailSubject->setText(ToQ(v.emailSubject));
    txtEmailBody->setText(ToQ(v.emailBody));
    txtOutlookSubject->setText(ToQ(v.outlookSubject));
    txtOutlookBody->setText(ToQ(v.outlookBody));
    SetBusyPointer(false);
}

// Enter presses OK and Esc presses Cancel, wherever the focus is: the text
// boxes and lists pass both keys on.
void frmPSetup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdOK_Click();
            return;
        case Qt::Key_Escape:
            cmdCancel_Click();
            return;
        default:
            // Any other key gets the normal widget handling.
            QWidget::keyPressEvent(event);
    }
}

void frmPSetup::cmbPrinters_Click()
{
    // Index -1 comes from a cleared or empty list and chooses nothing.
    if (cmbPrinters->currentIndex() < 0) return;
    // The item data holds the name that choosing goes by; the shown text may differ.
    ChoosePrinter(printer_.Devices(), FromQ(cmbPrinters->currentData().toString()));
}

void frmPSetup::cmbCalendarFont_Change()
{
    // This only marks the state changed; the font itself is stored at OK.
    s_.gDirty = DirtyState::Dirty;
}

void frmPSetup::cmbTearsheetFontsize_Change()
{
    s_.gDirty = DirtyState::Dirty;
}

void frmPSetup::cmdOK_Click()
{
    // Every field is read whether or not it changed, so storing writes the whole set.
    PrintSetupValues v;
    v.calendarTitle = FromQ(txtCalendarTitle->text());
    v.calendarNotes = FromQ(txtCalendarNotes->text());
    v.calendarFont = Selected(cmbCalendarFont);
    v.calendarCopies = FromQ(txtCalendarCopies->text());
    v.calendarUseFirst = chkCalendarUseFirst->isChecked();
    v.calendarHideTime = chkCalendarHideTime->isChecked();
    v.gridTitle = FromQ(txtGridTitle->text());
    v.gridNotes = FromQ(txtGridNotes->text());
    v.gridFont = Selected(cmbGridFont);
    v.gridCopies = FromQ(txtGridCopies->text());
    v.tearsheetFont = Selected(cmbTearsheetFont);
    // A size list with no selection stores an empty size.
    v.tearsheetSize = Selected(cmbTearsheetFontsize);
    v.emailSubject = FromQ(txtEmailSubject->text());
    v.emailBody = FromQ(txtEmailBody->text());
    v.outlookSubject = FromQ(txtOutlookSubject->text());
    v.outlookBody = FromQ(txtOutlookBody->text());
    StorePrintSetup(s_, v);
    Form_Unload();
}

void frmPSetup::cmdCancel_Click()
{
    Form_Unload();
}

void frmPSetup::Form_Unload()
{
    // The busy pointer covers the time CloseToHub takes and is cleared afterwards.
    SetBusyPointer(true);
    CloseToHub(this);
    SetBusyPointer(false);
}

}  // namespace kesta
