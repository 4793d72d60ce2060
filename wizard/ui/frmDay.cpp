/*
 * The page of one weekday: it builds its controls in twips, fills them from the working state for
 * day_, and keeps gShiftCount in step with the shifts-per-day options as they are clicked. Next
 * and Back check the shift time texts, then StoreAndLeave stores the weekday and saves the
 * schedule. Leave then closes the page once, puts the hand-back value into gSelectedDay and emits
 * HandedBack. A close request from the window manager is turned into Back by the event filter.
 */
#include "wizard/ui/frmDay.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/hub_window.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"
#include "wizard/weekday_page.h"

namespace kesta::wizard {

namespace {

// The same 9015 by 6060 twips as the wizard window in frmMain, which the page covers.
constexpr int PAGE_WIDTH_TWIPS = 9015;
constexpr int PAGE_HEIGHT_TWIPS = 6060;
constexpr const char* SHIFT_CAPTIONS[6] = {"First shift",  "Second shift", "Third shift",
                                           "Fourth shift", "Fifth shift",  "Sixth shift"};
// Shift frame f sits at column f % 3 and row f / 3. For example, f = 4 lands at left 3105, top
// 2445. The example frame takes column 0 of row 2, beside the instructions frame at left 3105.
constexpr int FRAME_WIDTH = 2805;
constexpr int FRAME_HEIGHT = 1395;
constexpr int FRAME_LEFTS[3] = {120, 3105, 6090};
constexpr int FRAME_TOPS[3] = {960, 2445, 3930};

}  // namespace

frmDay::frmDay(WorkingState& state, QWidget* owner) : QWidget(owner), s_(state), day_(state.gSelectedDay)
{
    SetUpFixedWindow(this, "frmDay", PAGE_WIDTH_TWIPS, PAGE_HEIGHT_TWIPS);
    // No minimise box either: the page stands in for the wizard window.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMinMaxButtonsHint);
    // Runs before the guard that refuses a close request: such a request is
    // taken as Back.
    installEventFilter(this);
    BuildControls();
    Form_Load();
}

void frmDay::BuildControls()
{
    fraShiftsPerDay = Frame(this, "fraShiftsPerDay", "", 120, 120, 8775, 735);
    // Seven options for 0 to 6 shifts, 1200 twips apart: option 6 sits at left 480 + 7200 = 7680.
    for (int i = 0; i <= 6; ++i) {
        const std::string name = "optShifts" + std::to_string(i);
        const std::string caption = std::to_string(i);
        optShifts[i] = Option(fraShiftsPerDay, name.c_str(), caption.c_str(), 480 + i * 1200, 330, 615, 255);
        connect(optShifts[i], &QRadioButton::clicked, this, [this, i] { optShifts_Click(i); });
    }

    // Frames 0 to 5 are the six shifts. Frame 6 is the example, which is the only frame shown
    // until a shift count is chosen.
    for (int f = 0; f <= 6; ++f) {
        const bool example = f == 6;
        const int left = example ? FRAME_LEFTS[0] : FRAME_LEFTS[f % 3];
        const int top = example ? FRAME_TOPS[2] : FRAME_TOPS[f / 3];
        const std::string frameName = "fraShift" + std::to_string(f);
        fraShift[f] = Frame(this, frameName.c_str(), example ? "Example" : SHIFT_CAPTIONS[f], left, top, FRAME_WIDTH,
                            FRAME_HEIGHT);
        const std::string boxName = "txtShift" + std::to_string(f);
        txtShift[f] = TextBox(fraShift[f], boxName.c_str(), 120, 300, 2565, 315);
        // The agent options of one shift form their own group inside the frame.
        auto* group = new QWidget(fraShift[f]);
        group->setGeometry(TwipRect(0, 675, FRAME_WIDTH, 660));
        auto* caption = Label(group, ("labAgents" + std::to_string(f)).c_str(), "Agents:", 120, 30, 735, 255);
        (void)caption;
        for (int i = 0; i < 4; ++i) {
            // The name puts the shift number before the option index, so the example's first
            // option is "optAgents70". Options go two to a row: i = 3 lands at left 1830, top 300.
            const std::string optName = "optAgents" + std::to_string(f + 1) + std::to_string(i);
            const std::string optCaption = std::to_string(i + 1);
            optAgents[f][i] =
                Option(group, optName.c_str(), optCaption.c_str(), 975 + (i % 2) * 855, (i / 2) * 300, 735, 255);
        }
        if (!example) fraShift[f]->hide();
    }
    // The example is fixed: its text is read-only and its options are disabled, with option 1
    // (caption "2") checked.
    txtShift[6]->setText(QStringLiteral("9am - 11am"));
    txtShift[6]->setReadOnly(true);
    for (QRadioButton* o : optAgents[6]) o->setEnabled(false);
    optAgents[6][1]->setChecked(true);

    fraInstruct = Frame(this, "fraInstruct", "Instructions", 3105, 3930, 5790, 1395);
    labInstruct = Label(fraInstruct, "labInstruct", "", 120, 300, 5550, 1005);
    labInstruct->setWordWrap(true);
    labInstruct->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // This button starts captioned "&Cancel". Form_Load disables it on day 0, and on any other day
    // gives it UseLastCaption.
    cmdUseLast = Button(this, "cmdUseLast", "&Cancel", 4560, 5520);
    cmdBack = Button(this, "cmdBack", "< &Back", 6060, 5520);
    cmdOK = Button(this, "cmdOK", "&Next >", 7560, 5520);
    connect(cmdUseLast, &QPushButton::clicked, this, [this] { cmdUseLast_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmDay::Form_Load()
{
    CopyHubPlacement(this);
    // Day 0 has no earlier day to copy from.
    if (day_ == 0) {
        cmdUseLast->setEnabled(false);
    } else {
        cmdUseLast->setEnabled(true);
        cmdBack->setEnabled(true);
        cmdUseLast->setText(ToQ(UseLastCaption(s_, day_)));
    }
    labInstruct->setText(QString::fromUtf8(PAGE_INSTRUCTIONS));
    SetBusyPointer(false);
    // The stored count, capped at 6, decides which frames show. gShiftText counts shifts from 1,
    // so box i shows shift i + 1.
    for (int i = 0; i < s_.gShiftCount(day_) && i < 6; ++i) {
        fraShift[i]->show();
        txtShift[i]->setText(ToQ(s_.gShiftText(day_, i + 1)));
    }
    fraShiftsPerDay->setTitle(ToQ(ShiftsPerDayCaption(s_, day_)));
    setWindowTitle(ToQ(Hub().Placement().caption));
    show();
    raise();
    activateWindow();
    Form_Activate();
}

void frmDay::Form_Activate()
{
    const int n = s_.gShiftCount(day_);
    // A stored count outside 0..6 leaves every option unchecked. optShifts_Click writes the same
    // count back.
    if (n >= 0 && n <= 6) {
        optShifts[n]->setChecked(true);
        optShifts_Click(n);
    }
    // Only shifts 1..n get their staff: with n = 3, sh runs 1, 2, 3.
    for (int sh = 1; sh <= 6 && n > sh - 1; ++sh) SelectStaff(sh, s_.gShiftStaff(day_, sh));
    if (n != 0) {
        txtShift[0]->setFocus();
        SelectAllText(txtShift[0]);
    }
}

void frmDay::SelectStaff(int shift, int figure)
{
    // A shift outside 1..6, or a figure outside 0..MAX_SLOT, changes nothing.
    if (shift < 1 || shift > 6 || figure < 0 || figure > MAX_SLOT) return;
    optAgents[shift - 1][figure]->setChecked(true);
}

// Returns -1 when no option of the shift is checked.
int frmDay::SelectedStaff(int shift) const
{
    for (int i = 0; i < 4; ++i)
        if (optAgents[shift - 1][i]->isChecked()) return i;
    return -1;
}

// The count is stored at once, so every later check reads it from gShiftCount. For example, n = 2
// shows frames 0 and 1, and the focus goes to the first of them that is empty.
void frmDay::optShifts_Click(int n)
{
    if (n < 0 || n > 6) return;
    for (int i = 0; i < 6; ++i) fraShift[i]->setVisible(i < n);
    s_.gShiftCount.Set(n, day_);
    for (int sh = 1; sh <= 6 && n > sh - 1; ++sh) SelectStaff(sh, s_.gShiftStaff(day_, sh));
    for (int i = 0; i < n; ++i) {
        if (txtShift[i]->text().isEmpty()) {
            txtShift[i]->setFocus();
            break;
        }
    }
}

// Copies the previous day's count, texts and staff into the page only. Nothing is stored until
// Next or Back. The staff from the previous day overrides what optShifts_Click selected from this
// day.
void frmDay::cmdUseLast_Click()
{
    if (day_ <= 0) return;
    const int p = day_ - 1;
    const int n = s_.gShiftCount(p);
    if (n < 0 || n > 6) return;
    optShifts[n]->setChecked(true);
    optShifts_Click(n);
    for (int i = 0; i < n; ++i) {
        fraShift[i]->show();
        txtShift[i]->setText(ToQ(s_.gShiftText(p, i + 1)));
    }
    for (int sh = 1; sh <= 6 && n > sh - 1; ++sh) SelectStaff(sh, s_.gShiftStaff(p, sh));
}

// All six boxes are read, hidden ones included. Callers pass the shift count to limit what is
// checked.
std::vector<std::string> frmDay::Texts() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) texts.push_back(FromQ(txtShift[i]->text()));
    return texts;
}

std::vector<int> frmDay::StaffFigures() const
{
    std::vector<int> staff;
    for (int sh = 1; sh <= 6; ++sh) staff.push_back(SelectedStaff(sh));
    return staff;
}

// FieldBreakingShift gives a shift number counted from 1, or 0 when no shift's text is a problem.
bool frmDay::RefuseFieldBreakers()
{
    const int bad = FieldBreakingShift(Texts(), s_.gShiftCount(day_));
    if (bad == 0) return false;
    MsgBox(TIME_FIELD_BREAK_MESSAGE, MSG_OK_ONLY + MSG_EXCLAMATION);
    txtShift[bad - 1]->setFocus();
    SelectAllText(txtShift[bad - 1]);
    return true;
}

// The checks run in order: the no-shifts question (default No), empty times, field-breaking texts,
// then the uninterpretable-time warning, but only while warnings are on. Answering Yes to that
// warning returns to the box. Answering No goes on to store, and may turn warnings off.
void frmDay::cmdOK_Click()
{
    if (optShifts[0]->isChecked()) {
        const int answer =
            MsgBox(WrapMessage(NoShiftsQuestion(s_, day_)), MSG_YES_NO + MSG_QUESTION + MSG_DEFAULT_BUTTON2);
        if (answer == ANSWER_NO) return;
    }
    const int n = s_.gShiftCount(day_);
    const TimeProblem problem = FirstTimeProblem(Texts(), n);
    if (problem.kind == TimeProblem::Empty) {
        MsgBox(EmptyTimeMessage(problem.shift), MSG_OK_ONLY + MSG_EXCLAMATION);
        txtShift[problem.shift - 1]->setFocus();
        return;
    }
    if (RefuseFieldBreakers()) return;
    if (problem.kind == TimeProblem::Uninterpretable && WarnsAboutTimes(s_.gShiftTimeWarnings)) {
        const std::string question =
            WrapMessage(UninterpretableTimeText(problem.shift)) + "\r\n\r\n" + WrapMessage(UNINTERPRETABLE_TIME_ADVICE);
        if (MsgBox(question, MSG_YES_NO + MSG_EXCLAMATION) == ANSWER_YES) {
            QLineEdit* box = txtShift[problem.shift - 1];
            SelectAllText(box);
            box->setFocus();
            return;
        }
        if (DeclineTimeCorrection(s_.gShiftTimeWarnings)) {
            const int keep = MsgBox(WrapMessage(KEEP_WARNING_QUESTION), MSG_YES_NO + MSG_QUESTION);
            s_.gShiftTimeWarnings = keep == ANSWER_NO ? TIME_WARNINGS_OFF : TIME_WARNINGS_KEPT;
        }
    }
    StoreAndLeave(DAY_PAGE_DONE);
}

void frmDay::cmdBack_Click()
{
    // Back from day 0 aborts without storing anything.
    if (day_ == 0) {
        Hub().DisableMainWindow();
        Leave(DAY_PAGE_ABORT);
        return;
    }
    // Back refuses empty and field-breaking texts, but not uninterpretable ones.
    const int empty = LastEmptyShift(Texts(), s_.gShiftCount(day_));
    if (empty > 0) {
        MsgBox(EmptyTimeMessage(empty), MSG_OK_ONLY + MSG_EXCLAMATION);
        txtShift[empty - 1]->setFocus();
        return;
    }
    if (RefuseFieldBreakers()) return;
    StoreAndLeave(DAY_PAGE_BACK);
}

void frmDay::StoreAndLeave(int handBack)
{
    // Stores all six texts and staff figures along with the count.
    StoreWeekday(s_, day_, s_.gShiftCount(day_), Texts(), StaffFigures());
    SaveSchedule(s_, "");
    SetBusyPointer(false);
    Leave(handBack);
}

void frmDay::Leave(int handBack)
{
    if (left_) return;
    // left_ is set before the close, so the Close event that the close raises passes the filter
    // instead of becoming Back.
    left_ = true;
    CloseByOwnButton(this);
    // Set after closing and before the signal, so the wizard's handler reads the hand-back value.
    s_.gSelectedDay = handBack;
    emit HandedBack(handBack);
}

bool frmDay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Close && !left_) {
        // Closing the page by the window manager is its Back, run once the
        // close request has been answered.
        QTimer::singleShot(0, this, [this] { cmdBack_Click(); });
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kesta::wizard
