/*
 * Edits one weekday's shifts. The constructor builds the count options 0 to 6 and six shift
 * frames, each with a time box and four agent options, laid out two rows of three. Open runs
 * Form_Load, which fixes the weekday from gSelectedDay, takes the covered window's geometry, fills
 * the texts and shows the window. Form_Activate then checks the stored count and staff options.
 * Entries gathers the controls into a WeekdayEntries for RunWeekdayOk, which either names a box to
 * focus or lets the window close. `closed` runs once the window has gone.
 */
#include "editors/ui/frmDay.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/hub_window.h"
#include "core/log.h"
#include "platform/services.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

constexpr int WINDOW_WIDTH = 9015;
constexpr int WINDOW_HEIGHT = 6375;
constexpr int SHIFT_FRAME_WIDTH = 2835;
constexpr int SHIFT_FRAME_HEIGHT = 2160;
constexpr int SHIFT_FRAMES_TOP = 915;
constexpr int GAP = 120;

// COUNT_CAPTIONS[n] labels the option for a count of n; AGENT_CAPTIONS[k] labels staff option k,
// meaning k + 1 agents.
const char* const SHIFT_CAPTIONS[MAX_SHIFT] = {"First shift",  "Second shift", "Third shift",
                                               "Fourth shift", "Fifth shift",  "Sixth shift"};
const char* const COUNT_CAPTIONS[MAX_SHIFT + 1] = {"0", "1", "2", "3", "4", "5", "6"};
const char* const AGENT_CAPTIONS[MAX_SLOT + 1] = {"1", "2", "3", "4"};

}  // namespace

frmDay::frmDay(WorkingState& s, QWidget* over, std::function<void()> closed)
    : QWidget(nullptr, Qt::Window), s_(s), over_(over), closed_(std::move(closed))
{
    SetUpFixedWindow(this, "frmDay", WINDOW_WIDTH, WINDOW_HEIGHT);
    // No minimise box either: it stands in for the window it covers.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);

    fraShiftsPerDay = Frame(this, "fraShiftsPerDay", "", GAP, GAP, WINDOW_WIDTH - 2 * GAP, 675);
    for (int n = 0; n <= MAX_SHIFT; ++n) {
        const std::string name = "optShifts" + std::to_string(n);
        // Count options sit 1200 apart: option 6 is at 600 + 6 × 1200 = 7800.
        QRadioButton* option = Option(fraShiftsPerDay, name.c_str(), COUNT_CAPTIONS[n], 600 + n * 1200, 300, 600, 255);
        // toggled fires for the option turned off as well as the one turned on. Reacting only to
        // `on` runs optShifts_Click once per change.
        connect(option, &QRadioButton::toggled, this, [this, n](bool on) {
            if (on) optShifts_Click(n);
        });
        optShifts[static_cast<std::size_t>(n)] = option;
    }

    for (int i = 0; i < MAX_SHIFT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Frame i goes in column i % 3 and row i / 3. The fifth shift (i = 4) lands at left 120 +
        // 2970 = 3090 and top 915 + 2280 = 3195.
        const int left = GAP + (i % 3) * (SHIFT_FRAME_WIDTH + 135);
        const int top = SHIFT_FRAMES_TOP + (i / 3) * (SHIFT_FRAME_HEIGHT + GAP);
        const std::string frameName = "fraShift" + std::to_string(i);
        QGroupBox* frame =
            Frame(this, frameName.c_str(), SHIFT_CAPTIONS[i], left, top, SHIFT_FRAME_WIDTH, SHIFT_FRAME_HEIGHT);
        fraShift[at] = frame;
        const std::string boxName = "txtShift" + std::to_string(i);
        txtShift[at] = TextBox(frame, boxName.c_str(), 180, 360, SHIFT_FRAME_WIDTH - 360, 315);
        const std::string labelName = "labAgents" + std::to_string(i);
        Label(frame, labelName.c_str(), "Agents on this shift:", 180, 840, SHIFT_FRAME_WIDTH - 360, 255);
        for (int k = 0; k <= MAX_SLOT; ++k) {
            // The object name numbers shifts from 1, while the arrays count from 0: optAgents1_0
            // belongs to txtShift0.
            const std::string name = "optAgents" + std::to_string(i + 1) + "_" + std::to_string(k);
            optAgents[at][static_cast<std::size_t>(k)] =
                Option(frame, name.c_str(), AGENT_CAPTIONS[k], 480 + (k % 2) * 1080, 1200 + (k / 2) * 360, 735, 255);
        }
    }

    // OK's left edge is 1335 + 90 left of the centre line; Cancel's left edge is 90 right of it.
    cmdOK = Button(this, "cmdOK", "&OK", WINDOW_WIDTH / 2 - 1335 - 90, 5640);
    cmdCancel = Button(this, "cmdCancel", "&Cancel", WINDOW_WIDTH / 2 + 90, 5640);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Unlike the hub windows, this does not go through OpenOverHub: Form_Load shows the window itself.
frmDay* frmDay::Open(WorkingState& s, QWidget* over, std::function<void()> closed)
{
    auto* w = new frmDay(s, over, std::move(closed));
    w->Form_Load();
    w->Form_Activate();
    return w;
}

void frmDay::Form_Load()
{
    // The weekday is fixed at opening, so later changes to gSelectedDay do not reach this window.
    weekday_ = s_.gSelectedDay;
    const std::string& day = s_.gWeekdayName(weekday_);
    WriteLog(s_, "Viewing shifts and times for " + day);
    // over_ is a QPointer, so a covered window that has been deleted reads as null, and the editor
    // keeps its own geometry.
    if (over_) {
        setGeometry(over_->geometry());
        setWindowState(over_->windowState());
    }
    setWindowTitle(ToQ(Hub().Placement().caption));
    SetBusyPointer(false);
    const WeekdayEntries stored = StoredWeekdayEntries(s_, weekday_);
    for (int i = 0; i < stored.count; ++i) {
        fraShift[static_cast<std::size_t>(i)]->show();
        txtShift[static_cast<std::size_t>(i)]->setText(ToQ(stored.text[static_cast<std::size_t>(i)]));
    }
    fraShiftsPerDay->setTitle(ToQ("Number of shifts on " + day));
    show();
}

void frmDay::Form_Activate()
{
    const WeekdayEntries stored = StoredWeekdayEntries(s_, weekday_);
    // Checking the count fires optShifts_Click. That sets which frames are visible, gives one
    // agent to any group with no choice, and can focus a box, using the texts Form_Load already
    // filled. The stored staff choices checked next replace those defaults, and the focus below
    // overrides the one chosen there.
    optShifts[static_cast<std::size_t>(stored.count)]->setChecked(true);
    for (int i = 0; i < stored.count; ++i)
        optAgents[static_cast<std::size_t>(i)][static_cast<std::size_t>(stored.staff[static_cast<std::size_t>(i)])]
            ->setChecked(true);
    if (stored.count != 0) {
        txtShift[0]->setFocus();
        SelectAllText(txtShift[0]);
    }
}

void frmDay::optShifts_Click(int n)
{
    // A count of 2 shows frames 0 and 1 and hides the rest.
    for (int i = 0; i < MAX_SHIFT; ++i) fraShift[static_cast<std::size_t>(i)]->setVisible(i < n);
    // Every group, hidden ones included, has a choice: one agent unless the
    // user chose otherwise during this opening.
    for (auto& group : optAgents) {
        bool chosen = false;
        for (QRadioButton* option : group) chosen = chosen || option->isChecked();
        if (!chosen) group[0]->setChecked(true);
    }
    // When the result is -1, the focus stays where it was.
    const int box = LastEmptyShiftBox(Entries(), n);
    if (box >= 0) txtShift[static_cast<std::size_t>(box)]->setFocus();
}

WeekdayEntries frmDay::Entries() const
{
    WeekdayEntries e;
    // If no count option is checked, e.count stays 0. A group with no checked option keeps
    // NO_STAFF_CHOSEN.
    for (int n = 0; n <= MAX_SHIFT; ++n)
        if (optShifts[static_cast<std::size_t>(n)]->isChecked()) e.count = n;
    // All six boxes are read, hidden ones included; the count decides which of them the checks and
    // the store use.
    for (std::size_t i = 0; i < MAX_SHIFT; ++i) {
        e.text[i] = FromQ(txtShift[i]->text());
        for (std::size_t k = 0; k <= MAX_SLOT; ++k)
            if (optAgents[i][k]->isChecked()) e.staff[i] = static_cast<int>(k);
    }
    return e;
}

void frmDay::cmdOK_Click()
{
    const WeekdayOkResult r = RunWeekdayOk(s_, weekday_, Entries());
    if (!r.stored) {
        // The index is range-checked before it reaches txtShift.
        if (r.focusBox >= 0 && r.focusBox < MAX_SHIFT) {
            QLineEdit* box = txtShift[static_cast<std::size_t>(r.focusBox)];
            box->setFocus();
            if (r.selectAll) SelectAllText(box);
        }
        return;
    }
    // OK turns the busy pointer off before closing; Cancel turns it on.
    SetBusyPointer(false);
    Form_Unload();
}

void frmDay::cmdCancel_Click()
{
    SetBusyPointer(true);
    Form_Unload();
}

void frmDay::Form_Unload()
{
    // Moving closed_ into a local makes it run at most once, after the window has closed. The
    // local copy is unaffected by whatever closing does to the window.
    const std::function<void()> closed = std::move(closed_);
    CloseByOwnButton(this);
    if (closed) closed();
}

void frmDay::keyPressEvent(QKeyEvent* event)
{
    // No button is passed for the default key, so Enter presses nothing here.
    if (!PressButtonForKey(this, event, nullptr, cmdCancel)) QWidget::keyPressEvent(event);
}

}  // namespace kesta
