/*
 * Shows a month grid for holidays, or for one agent's vacation days, depending on the
 * gHolidayFormMode that Open sets. The constructor lays everything out in pixels scaled by kTwips:
 * a frame with a title, seven day headings and MONTH_GRID_CELLS hidden day boxes whose mouse
 * presses this window filters. Form_Load fits the frame to a five-row month, fills the agent
 * chooser in vacation mode, reads marks_ and namesAtOpen_, then shows and paints each day of the
 * month. A click goes through eventFilter and labDay_MouseDown to PressDay, and PaintDay records
 * the result in marks_. OK hands marks_ to AcceptMonthGrid; Cancel hands namesAtOpen_ to
 * CancelMonthGrid.
 */
#include "editors/ui/frmHolidays.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/log.h"
#include "platform/services.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// The layout, in pixels (the window was designed in pixels).
constexpr int kTwips = TWIPS_PER_PIXEL;
constexpr int kFrameLeft = 16, kFrameTop = 46, kFrameWidth = 402, kFrameHeight = 332;
// Each day box is 52 × 39 inside a 54 × 41 pitch, so neighbouring boxes are 2 pixels apart.
constexpr int kColumnPitch = 54, kRowPitch = 41;
constexpr int kGridLeft = 12, kGridTop = 76;
constexpr int kBoxWidth = 52, kBoxHeight = 39;
// A month of five rows needs one row less: the frame shrinks and moves down
// by half of it, the buttons move up with its bottom.
constexpr int kFiveRowShrink = 41, kFiveRowFrameDrop = 20, kFiveRowButtonRise = 21;
constexpr int kRightLeft = 440, kRightWidth = 146;
constexpr int kAgentTop = 272, kOKTop = 307, kCancelTop = 342;

// Columns start on Sunday; a cell's column is c % 7.
const char* const kDayTitles[7] = {"S", "M", "T", "W", "T", "F", "S"};

}  // namespace

frmHolidays::frmHolidays(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    // The window is 601 × 425 pixels.
    SetUpFixedWindow(this, "frmHolidays", 601 * kTwips, 425 * kTwips);

    fraMonth = Frame(this, "fraMonth", "", kFrameLeft * kTwips, kFrameTop * kTwips, kFrameWidth * kTwips,
                     kFrameHeight * kTwips);
    labMonth = Label(fraMonth, "labMonth", "", 8 * kTwips, 20 * kTwips, (kFrameWidth - 16) * kTwips, 34 * kTwips);
    labMonth->setFont(LegacyFont(QStringLiteral("Arial"), 18, true));
    labMonth->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 7; ++i) {
        const std::string name = "labDayTitle" + std::to_string(i);
        auto* title = Label(fraMonth, name.c_str(), kDayTitles[i], (kGridLeft + kColumnPitch * i) * kTwips,
                            (kGridTop - 18) * kTwips, kBoxWidth * kTwips, 16 * kTwips);
        title->setAlignment(Qt::AlignCenter);
    }
    for (int c = 0; c < MONTH_GRID_CELLS; ++c) {
        const std::string name = "labDay" + std::to_string(c);
        // Cell c goes in column c % 7 and row c / 7: cell 9 is at left 12 + 108 = 120 and top 76 +
        // 41 = 117 pixels.
        auto* day = Label(fraMonth, name.c_str(), "", (kGridLeft + kColumnPitch * (c % 7)) * kTwips,
                          (kGridTop + kRowPitch * (c / 7)) * kTwips, kBoxWidth * kTwips, kBoxHeight * kTwips);
        day->setAlignment(Qt::AlignCenter);
        // Boxes stay hidden unless Form_Load gives them a day, and labDay_MouseDown ignores hidden
        // boxes.
        day->hide();
        day->installEventFilter(this);
        labDay[static_cast<std::size_t>(c)] = day;
    }

    cmbAgent = DropDown(this, "cmbAgent", kRightLeft * kTwips, kAgentTop * kTwips, kRightWidth * kTwips, 21 * kTwips);
    cmbAgent->hide();
    // The addItem and setCurrentIndex calls in Form_Load fire this signal; cmbAgent_Click ignores
    // them while loading_ is set.
    connect(cmbAgent, &QComboBox::currentIndexChanged, this, [this] { cmbAgent_Click(); });

    // The buttons are centred in the right column: (146 − 89) / 2 = 28, so their left edge is at
    // 468 pixels.
    const int buttonLeft = (kRightLeft + (kRightWidth - 89) / 2) * kTwips;
    cmdOK = Button(this, "cmdOK", "&OK", buttonLeft, kOKTop * kTwips);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    cmdCancel = Button(this, "cmdCancel", "&Cancel", buttonLeft, kCancelTop * kTwips);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmHolidays* frmHolidays::Open(WorkingState& s, int mode, int agent)
{
    // The mode and agent go into the state before the window is built, because Form_Load reads
    // them there. Outside vacation mode, gVacationAgent is left as it was.
    s.gHolidayFormMode = mode;
    if (mode == HOLIDAY_MODE_VACATIONS) s.gVacationAgent = agent;
    auto* w = new frmHolidays(s);
    OpenOverHub(w, [w] { w->Form_Load(); });
    w->cmdOK->setFocus();
    return w;
}

void frmHolidays::Form_Load()
{
    WriteLog(s_, MonthGridOpeningLogLine(s_));
    // A gSixWeekMonth of 0 means the month fits in five rows.
    if (s_.gSixWeekMonth == 0) {
        fraMonth->setGeometry(fraMonth->x(), fraMonth->y() + kFiveRowFrameDrop, fraMonth->width(),
                              fraMonth->height() - kFiveRowShrink);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdCancel, cmbAgent})
            w->move(w->x(), w->y() - kFiveRowButtonRise);
    }
    fraMonth->setTitle(ToQ(MonthGridCaption(s_)));
    labMonth->setText(ToQ(MonthGridTitle(s_)));

    if (s_.gHolidayFormMode == HOLIDAY_MODE_VACATIONS) {
        cmbAgent->show();
        for (int a = 1; a <= s_.gAgentCount; ++a) cmbAgent->addItem(ToQ(s_.gAgentDisplayName(a)));
        // The chooser lists agents in agent order, so position = agent − 1. An agent outside the
        // list selects nothing (-1).
        const int position = s_.gVacationAgent - 1;
        cmbAgent->setCurrentIndex(position >= 0 && position < cmbAgent->count() ? position : -1);
    }

    // marks_ is indexed by day number, starting at 1.
    marks_ = StoredDayMarks(s_);
    namesAtOpen_ = KeepDayNames(s_);
    for (int d = 1; d <= MonthGridDays(s_); ++d) {
        const int c = MonthGridCell(s_, d);
        if (c < 0 || c >= MONTH_GRID_CELLS) continue;
        QLabel* box = labDay[static_cast<std::size_t>(c)];
        // The leading newline puts the number on the box's second line.
        box->setText(QStringLiteral("\n%1").arg(d));
        box->show();
        PaintDay(d, marks_[static_cast<std::size_t>(d)]);
    }

    // loading_ is cleared only after the chooser has been filled and set.
    loading_ = false;
    SetBusyPointer(false);
    DoEvents();
}

void frmHolidays::PaintDay(int day, bool marked)
{
    const int c = MonthGridCell(s_, day);
    // Updating marks_ here keeps it in step with every box painted.
    if (c < 0 || c >= MONTH_GRID_CELLS || day < 1 || day > MAX_DAY) return;
    marks_[static_cast<std::size_t>(day)] = marked;
    QLabel* box = labDay[static_cast<std::size_t>(c)];
    box->setProperty("marked", marked);
    // The outline keeps the boxes apart on the frame's own button-face colour.
    box->setStyleSheet(
        marked
            ? QStringLiteral(
                  "QLabel { background: palette(highlight); color: white; border: 1px solid palette(dark); }")
            : QStringLiteral("QLabel { background: palette(button); color: black; border: 1px solid palette(mid); }"));
}

bool frmHolidays::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        for (int c = 0; c < MONTH_GRID_CELLS; ++c)
            if (watched == labDay[static_cast<std::size_t>(c)]) {
                // A double-click reaches the box as press, release, double-click,
                // release: its first press has marked or unmarked the box, and
                // the double-click in place of the second press must not undo
                // that. One that comes without its press counts as the press.
                const bool secondHalf = type == QEvent::MouseButtonDblClick && pressedCell_ == c;
                // A double-click clears pressedCell_, so a following third click arrives as a
                // fresh press and marks or unmarks again.
                pressedCell_ = type == QEvent::MouseButtonPress ? c : -1;
                if (!secondHalf) labDay_MouseDown(c);
                // The press is consumed, so the box itself never sees it.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void frmHolidays::keyPressEvent(QKeyEvent* event)
{
    if (!PressButtonForKey(this, event, cmdOK, cmdCancel)) QWidget::keyPressEvent(event);
}

void frmHolidays::labDay_MouseDown(int cell)
{
    if (cell < 0 || cell >= MONTH_GRID_CELLS || !labDay[static_cast<std::size_t>(cell)]->isVisible()) return;
    const int day = MonthGridDay(s_, cell);
    // A cell with no day in this month gives 0.
    if (day == 0) return;
    PaintDay(day, PressDay(s_, day, marks_[static_cast<std::size_t>(day)]));
}

void frmHolidays::cmbAgent_Click()
{
    if (loading_) return;
    // ChooseVacationAgent gets the marks as shown and the new chooser position. When it reports no
    // change, nothing is repainted.
    if (!ChooseVacationAgent(s_, marks_, cmbAgent->currentIndex())) return;
    fraMonth->setTitle(ToQ(MonthGridCaption(s_)));
    const DayMarksShown stored = StoredDayMarks(s_);
    // On a change, the days are repainted from the newly chosen agent's stored marks.
    for (int d = 1; d <= MonthGridDays(s_); ++d) PaintDay(d, stored[static_cast<std::size_t>(d)]);
}

void frmHolidays::cmdOK_Click()
{
    AcceptMonthGrid(s_, marks_);
    Form_Unload();
}

void frmHolidays::cmdCancel_Click()
{
    // The names kept at opening are what Cancel puts back.
    CancelMonthGrid(s_, namesAtOpen_);
    Form_Unload();
}

void frmHolidays::Form_Unload()
{
    SetBusyPointer(true);
    CloseToHub(this);
}

}  // namespace kesta
