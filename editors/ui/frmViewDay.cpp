/*
 * Shows the week's shift lines in seven frames, and opens the weekday editor for one day from its
 * Change button. Open builds the window and starts the visit through Form_Load
 * (BeginDailyShiftsVisit), then fills the lines with Form_Activate. Change clears the lines, hides
 * this window and opens frmDay, whose close callback calls ShowAgain to refill them. OK ends the
 * visit with KeepDailyShifts and Cancel ends it with DiscardDailyShifts; both return to the hub.
 * Print hands EnableControls to the printing command, so the window is greyed while the page
 * prints.
 */
#include "editors/ui/frmViewDay.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "core/hub_window.h"
#include "core/program_commands.h"
#include "editors/shift_editor.h"
#include "editors/ui/frmDay.h"
#include "platform/services.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

constexpr int WINDOW_WIDTH = 9015;
constexpr int WINDOW_HEIGHT = 6375;
constexpr int FRAME_WIDTH = 2100;
constexpr int FRAME_HEIGHT = 2940;
constexpr int FRAME_GAP = 120;
constexpr int LINE_TOP = 330;
constexpr int LINE_STEP = 300;
constexpr int BUTTON_WIDTH = 1335;
constexpr int BUTTON_HEIGHT = 375;

const char* const DAY_CAPTIONS[7] = {"&Sunday shifts",   "&Monday shifts", "&Tuesday shifts", "&Wednesday shifts",
                                     "Thu&rsday shifts", "&Friday shifts", "S&aturday shifts"};

// Sunday to Wednesday in the top row, Thursday to Saturday below; the fourth
// place of the bottom row holds the window's buttons.
QPoint FramePlace(int weekday)
{
    const int row = weekday < 4 ? 0 : 1;
    const int column = weekday < 4 ? weekday : weekday - 4;
    // Example: Friday (5) is row 1, column 1, giving (120 + 2220, 120 + 3060) = (2340, 3180);
    // place 7 gives (6780, 3180).
    return {FRAME_GAP + column * (FRAME_WIDTH + FRAME_GAP), FRAME_GAP + row * (FRAME_HEIGHT + FRAME_GAP)};
}

}  // namespace

frmViewDay::frmViewDay(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    SetUpFixedWindow(this, "frmViewDay", WINDOW_WIDTH, WINDOW_HEIGHT);
    // No minimise box either: it stands in for the window it covers.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    for (int d = 0; d < 7; ++d) {
        const QPoint at = FramePlace(d);
        const std::string frameName = "fraDay" + std::to_string(d);
        QGroupBox* frame = Frame(this, frameName.c_str(), DAY_CAPTIONS[d], at.x(), at.y(), FRAME_WIDTH, FRAME_HEIGHT);
        fraDay[static_cast<std::size_t>(d)] = frame;
        for (int i = 0; i < MAX_SHIFT; ++i) {
            const std::string name = "labShift" + std::to_string(d) + "_" + std::to_string(i);
            // Line i sits 300 lower per shift; the label's width leaves 150 on each side of the
            // frame.
            QLabel* line = Label(frame, name.c_str(), "", 150, LINE_TOP + i * LINE_STEP, FRAME_WIDTH - 300, 255);
            QPalette palette = line->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            // Black is set explicitly so that EnableControls can grey it and restore it through
            // the same palette role.
            line->setPalette(palette);
            line->hide();
            labShift[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)] = line;
        }
        const std::string changeName = "cmdChange" + std::to_string(d);
        // Centred, with its bottom 180 above the frame's bottom (top 2940 - 375 - 180 = 2385).
        QPushButton* change = Button(frame, changeName.c_str(), "Change...", (FRAME_WIDTH - BUTTON_WIDTH) / 2,
                                     FRAME_HEIGHT - BUTTON_HEIGHT - 180);
        // d is captured by value, so each button reports its own weekday.
        connect(change, &QPushButton::clicked, this, [this, d] { cmdChange_Click(d); });
        cmdChange[static_cast<std::size_t>(d)] = change;
    }

    const QPoint corner = FramePlace(7);
    const int left = corner.x() + (FRAME_WIDTH - BUTTON_WIDTH) / 2;
    const int bottom = corner.y() + FRAME_HEIGHT;
    // With left 7162 and bottom 6120, the buttons start at 4755, 5250 and 5745, with 120 between
    // them. Print ends level with the bottom of the frames.
    cmdOK = Button(this, "cmdOK", "&OK", left, bottom - 3 * BUTTON_HEIGHT - 240);
    cmdCancel = Button(this, "cmdCancel", "&Cancel", left, bottom - 2 * BUTTON_HEIGHT - 120);
    cmdPrint = Button(this, "cmdPrint", "&Print", left, bottom - BUTTON_HEIGHT);
    // The page prints only once the printing side is there.
    cmdPrint->setEnabled(ProgramCommandsInstalled());
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

frmViewDay* frmViewDay::Open(WorkingState& s)
{
    auto* w = new frmViewDay(s);
    OpenOverHub(w, [w] { w->Form_Load(); });
    // Called directly once the window is open, so the lines are filled right after the visit
    // begins.
    w->Form_Activate();
    return w;
}

void frmViewDay::Form_Load()
{
    BeginDailyShiftsVisit(s_);
}

void frmViewDay::Form_Activate()
{
    SetBusyPointer(false);
    for (int d = 0; d < 7; ++d) {
        // Capped because only MAX_SHIFT labels exist per frame; shift numbers passed to ShiftLine
        // start at 1.
        const int count = std::min(s_.gShiftCount(d), MAX_SHIFT);
        for (int i = 0; i < count; ++i) {
            QLabel* line = labShift[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)];
            line->setText(ToQ(ShiftLine(s_, d, i + 1)));
            // The tooltip carries the full line when the label's width cuts it.
            line->setToolTip(line->text());
            line->show();
        }
    }
    cmdOK->setFocus();
}

void frmViewDay::Form_Deactivate()
{
    // Every line is hidden because Form_Activate shows only the current count. A weekday whose
    // shift count shrank would otherwise keep stale lines.
    for (auto& day : labShift)
        for (QLabel* line : day) line->hide();
}

void frmViewDay::cmdChange_Click(int weekday)
{
    SetBusyPointer(true);
    // Set first, before the editor is opened with s_.
    s_.gSelectedDay = weekday;
    Form_Deactivate();
    // The guard makes the callback do nothing if this window is gone when the editor closes.
    QPointer<frmViewDay> self(this);
    frmDay::Open(s_, this, [self] {
        if (self) self->ShowAgain();
    });
    hide();
}

void frmViewDay::ShowAgain()
{
    show();
    Form_Activate();
}

void frmViewDay::cmdOK_Click()
{
    SetBusyPointer(true);
    // Stored under the busy pointer; the pointer is reset after the hub is back.
    KeepDailyShifts(s_);
    CloseToHub(this);
    SetBusyPointer(false);
}

void frmViewDay::cmdCancel_Click()
{
    DiscardDailyShifts(s_);
    CloseToHub(this);
    SetBusyPointer(false);
}

void frmViewDay::cmdPrint_Click()
{
    // Checked again although the button is disabled when the printing side is absent.
    if (!ProgramCommandsInstalled()) return;
    Program().PrintDailyShiftsPage(s_, [this](bool enabled) { EnableControls(enabled); });
}

void frmViewDay::EnableControls(bool enabled)
{
    // Disabled lines are drawn in mid grey (128, 128, 128).
    const QColor text = enabled ? QColor(Qt::black) : QColor(128, 128, 128);
    for (auto& day : labShift)
        for (QLabel* line : day) {
            QPalette palette = line->palette();
            palette.setColor(QPalette::WindowText, text);
            line->setPalette(palette);
        }
    for (std::size_t d = 0; d < 7; ++d) {
        cmdChange[d]->setEnabled(enabled);
        // Disabling the frame also disables what it holds.
        fraDay[d]->setEnabled(enabled);
    }
    for (QPushButton* b : {cmdOK, cmdPrint, cmdCancel}) b->setEnabled(enabled);
}

void frmViewDay::keyPressEvent(QKeyEvent* event)
{
    // Keys that PressButtonForKey does not take go to the default handling.
    if (!PressButtonForKey(this, event, cmdOK, cmdCancel)) QWidget::keyPressEvent(event);
}

}  // namespace kesta
