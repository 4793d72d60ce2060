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
constexpr int INNER_WIDTH = FRAME_WIDTH - 240;

// A caption above a box, both inside a frame.
QLineEdit* LabelledBox(QGroupBox* frame, const char* label, const char* labelCaption, const char* box, int top,
                       int width = INNER_WIDTH)
{
    Label(frame, label, labelCaption, 120, top, width, 195);
    return TextBox(frame, box, 120, top + 210, width, 285);
}

void SelectEntry(QComboBox* list, const std::string& text)
{
    // An entry the list does not have leaves the selection as it was.
    const int i = list->findText(ToQ(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) list->setCurrentIndex(i);
}

std::string Selected(const QComboBox* list)
{
    return list->currentIndex() >= 0 ? FromQ(list->currentText()) : std::string();
}

}  // namespace

frmPSetup::frmPSetup(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    SetUpFixedWindow(this, "frmPSetup", WINDOW_WIDTH, WINDOW_HEIGHT);

    // Top row: the two month reports.
    auto* fraCalendar = Frame(this, "fraCalendar", "Full calendar setup", LEFT_COLUMN, 180, FRAME_WIDTH, 2160);
    txtCalendarTitle_ = LabelledBox(fraCalendar, "labCalendarTitle", "Title:", "txtCalendarTitle", 270);
    txtCalendarNotes_ = LabelledBox(fraCalendar, "labCalendarRemarks", "Remarks:", "txtCalendarNotes", 840);
    Label(fraCalendar, "labCaledarFont", "Font:", 120, 1410, 1935, 195);
    cmbCalendarFont_ = DropDown(fraCalendar, "cmbCalendarFont", 120, 1620, 1935, 315);
    Label(fraCalendar, "labCalendarCopies", "Copies:", 2175, 1410, 615, 195);
    txtCalendarCopies_ = TextBox(fraCalendar, "txtCalendarCopies", 2175, 1620, 555, 285);
    txtCalendarCopies_->setText("1");
    Label(fraCalendar, "labCalendarUseFirst", "Use first name:", 2880, 1440, 1110, 195);
    chkCalendarUseFirst_ = CheckBox(fraCalendar, "chkCalendarUseFirst", "", 3990, 1410, 210, 255);
    Label(fraCalendar, "labCalendarHideTime", "Hide time text:", 2880, 1770, 1110, 195);
    chkCalendarHideTime_ = CheckBox(fraCalendar, "chkCalendarHideTime", "", 3990, 1740, 210, 255);

    auto* fraGrid = Frame(this, "fraGrid", "Office grid setup", RIGHT_COLUMN, 180, FRAME_WIDTH, 2160);
    txtGridTitle_ = LabelledBox(fraGrid, "labGridTitle", "Title:", "txtGridTitle", 270);
    txtGridNotes_ = LabelledBox(fraGrid, "labGridRemarks", "Remarks:", "txtGridNotes", 840);
    Label(fraGrid, "labGridFont", "Font:", 120, 1410, 1935, 195);
    cmbGridFont_ = DropDown(fraGrid, "cmbGridFont", 120, 1620, 1935, 315);
    Label(fraGrid, "labGridCopies", "Copies:", 2175, 1410, 615, 195);
    txtGridCopies_ = TextBox(fraGrid, "txtGridCopies", 2175, 1620, 555, 285);
    txtGridCopies_->setText("1");

    // Middle row: the two kinds of message.
    auto* fraEmail = Frame(this, "fraEmail", "E-mail setup", LEFT_COLUMN, 2520, FRAME_WIDTH, 1440);
    txtEmailSubject_ = LabelledBox(fraEmail, "labEmailSubject", "Subject line:", "txtEmailSubject", 270);
    txtEmailBody_ = LabelledBox(fraEmail, "labEmailBody", "Body text:", "txtEmailBody", 840);
    auto* fraOutlook = Frame(this, "fraOutlook", "MS Outlook setup", RIGHT_COLUMN, 2520, FRAME_WIDTH, 1440);
    txtOutlookSubject_ = LabelledBox(fraOutlook, "labOutlookSubject", "Subject line:", "txtOutlookSubject", 270);
    txtOutlookBody_ = LabelledBox(fraOutlook, "labOutlookBody", "Body text:", "txtOutlookBody", 840);

    // Bottom row: the printer and the tearsheet.
    auto* frmPrinter = Frame(this, "frmPrinter", "Printer setup", LEFT_COLUMN, 4140, FRAME_WIDTH, 1020);
    Label(frmPrinter, "labDefault", "Default printer:", 120, 300, INNER_WIDTH, 195);
    cmbPrinters_ = DropDown(frmPrinter, "cmbPrinters", 120, 540, INNER_WIDTH, 315);
    auto* fraTearsheet = Frame(this, "fraTearsheet", "Tearsheet setup", RIGHT_COLUMN, 4140, FRAME_WIDTH, 1020);
    Label(fraTearsheet, "Label1", "Font:", 120, 300, 2775, 195);
    cmbTearsheetFont_ = DropDown(fraTearsheet, "cmbTearsheetFont", 120, 540, 2775, 315);
    Label(fraTearsheet, "labTearsheetFontsize", "Font size:", 3015, 300, 1065, 195);
    cmbTearsheetFontsize_ = DropDown(fraTearsheet, "cmbTearsheetFontsize", 3015, 540, 1065, 315);

    cmdOK_ = Button(this, "cmdOK", "&OK", 3060, 5520, 1335, 375);
    cmdCancel_ = Button(this, "cmdCancel", "&Cancel", 4620, 5520, 1335, 375);
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmbPrinters_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cmbPrinters_Click();
    });
    // Only a choice of the user changes the text; the dialog's own filling does not.
    connect(cmbCalendarFont_, &QComboBox::textActivated, this, [this] { cmbCalendarFont_Change(); });
    connect(cmbTearsheetFontsize_, &QComboBox::textActivated, this, [this] { cmbTearsheetFontsize_Change(); });
}

frmPSetup* frmPSetup::Open(WorkingState& s)
{
    auto* w = new frmPSetup(s);
    OpenOverHub(w, [w] { w->Form_Load(); });
    w->Form_Activate();
    w->cmdOK_->setFocus();
    return w;
}

void frmPSetup::Form_Load()
{
    RemoveCloseFromSystemMenu(this);
    WriteLog(s_, "Viewing fonts and printer setup");

    const FontLists lists = PrepareFontLists(s_, ThePrinter().FontCount());
    std::vector<std::string> sorted = lists.names;
    // A sorted list box orders without regard to case.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
    for (QComboBox* list : {cmbCalendarFont_, cmbGridFont_, cmbTearsheetFont_}) {
        for (const std::string& name : sorted) list->addItem(ToQ(name));
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    }
    for (const std::string& size : TearsheetSizeEntries()) cmbTearsheetFontsize_->addItem(ToQ(size));
    SelectEntry(cmbTearsheetFontsize_, DEFAULT_TEARSHEET_SIZE);
}

void frmPSetup::Form_Activate()
{
    const PrinterChoices printers = ListPrinters();
    filling_ = true;
    cmbPrinters_->clear();
    // The entry reads as the printer is listed; its data is the name that
    // choosing goes by.
    for (std::size_t i = 0; i < printers.names.size(); ++i)
        cmbPrinters_->addItem(ToQ(printers.shown[i]), ToQ(printers.names[i]));
    cmbPrinters_->setCurrentIndex(-1);
    filling_ = false;
    if (printers.selected >= 0) cmbPrinters_->setCurrentIndex(printers.selected);

    const PrintSetupValues v = ShownPrintSetup(s_);
    SelectEntry(cmbTearsheetFontsize_, v.tearsheetSize);
    chkCalendarUseFirst_->setChecked(v.calendarUseFirst);
    chkCalendarHideTime_->setChecked(v.calendarHideTime);
    txtCalendarTitle_->setText(ToQ(v.calendarTitle));
    txtCalendarNotes_->setText(ToQ(v.calendarNotes));
    SelectEntry(cmbCalendarFont_, v.calendarFont);
    txtGridTitle_->setText(ToQ(v.gridTitle));
    txtGridNotes_->setText(ToQ(v.gridNotes));
    SelectEntry(cmbGridFont_, v.gridFont);
    txtCalendarCopies_->setText(ToQ(v.calendarCopies));
    txtGridCopies_->setText(ToQ(v.gridCopies));
    SelectEntry(cmbTearsheetFont_, v.tearsheetFont);
    txtEmailSubject_->setText(ToQ(v.emailSubject));
    txtEmailBody_->setText(ToQ(v.emailBody));
    txtOutlookSubject_->setText(ToQ(v.outlookSubject));
    txtOutlookBody_->setText(ToQ(v.outlookBody));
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
            QWidget::keyPressEvent(event);
    }
}

void frmPSetup::cmbPrinters_Click()
{
    if (cmbPrinters_->currentIndex() < 0) return;
    ChoosePrinter(FromQ(cmbPrinters_->currentData().toString()));
}

void frmPSetup::cmbCalendarFont_Change()
{
    s_.gDirty = DirtyState::Dirty;
}

void frmPSetup::cmbTearsheetFontsize_Change()
{
    s_.gDirty = DirtyState::Dirty;
}

void frmPSetup::cmdOK_Click()
{
    PrintSetupValues v;
    v.calendarTitle = FromQ(txtCalendarTitle_->text());
    v.calendarNotes = FromQ(txtCalendarNotes_->text());
    v.calendarFont = Selected(cmbCalendarFont_);
    v.calendarCopies = FromQ(txtCalendarCopies_->text());
    v.calendarUseFirst = chkCalendarUseFirst_->isChecked();
    v.calendarHideTime = chkCalendarHideTime_->isChecked();
    v.gridTitle = FromQ(txtGridTitle_->text());
    v.gridNotes = FromQ(txtGridNotes_->text());
    v.gridFont = Selected(cmbGridFont_);
    v.gridCopies = FromQ(txtGridCopies_->text());
    v.tearsheetFont = Selected(cmbTearsheetFont_);
    v.tearsheetSize = Selected(cmbTearsheetFontsize_);
    v.emailSubject = FromQ(txtEmailSubject_->text());
    v.emailBody = FromQ(txtEmailBody_->text());
    v.outlookSubject = FromQ(txtOutlookSubject_->text());
    v.outlookBody = FromQ(txtOutlookBody_->text());
    StorePrintSetup(s_, v);
    Form_Unload();
}

void frmPSetup::cmdCancel_Click()
{
    Form_Unload();
}

void frmPSetup::Form_Unload()
{
    SetBusyPointer(true);
    CloseToHub(this);
    SetBusyPointer(false);
}

}  // namespace kesta
