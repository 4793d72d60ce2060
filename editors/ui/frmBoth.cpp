/*
 * Shows the four constraint lists in one window, each built from a kGroups entry as a group box
 * holding a list and a Clear All button. Open shows the window over the hub, and Form_Activate
 * fills lists_ from BuildConstraintLists and copies the lines into the list boxes. lists_ is the
 * only data Clear All touches. OK hands lists_ to EraseEmptiedConstraints and saves the working
 * file. Cancel closes without touching anything. Print passes lists_ and EnableControls to the
 * printing side.
 */
#include "editors/ui/frmBoth.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "core/log.h"
#include "core/program_commands.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "platform/services.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// Gives the placement of one group box, in the same units that Frame and SetUpFixedWindow take.
struct Group {
    const char* frame;
    const char* caption;
    int left, top, height;
};

// Two tall lists above two short ones.
constexpr int kWidth = 4350, kTallHeight = 3375, kShortHeight = 1905;
// The order fixes each list's index, which is shared by lstDays<i>, cmdClear<i>, lists_[i],
// ClearAllQuestion and ClearAllLogLine: vacation days 0, shift restrictions 1, holidays 2, noted
// days 3. The right column starts at 4545, which is 75 past the left frame's edge at 120 + 4350.
constexpr Group kGroups[CONSTRAINT_LIST_COUNT] = {
    {"fraVacationDays", "Vacation days", 120, 90, kTallHeight},
    {"fraShiftRestrictions", "Shift restrictions", 4545, 90, kTallHeight},
    {"fraHolidays", "Holidays", 120, 3555, kShortHeight},
    {"fraNotedDays", "Noted days", 4545, 3555, kShortHeight},
};

}  // namespace

frmBoth::frmBoth(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    SetUpFixedWindow(this, "frmBoth", 9015, 6375);

    for (int i = 0; i < CONSTRAINT_LIST_COUNT; ++i) {
        const Group& g = kGroups[i];
        const auto k = static_cast<std::size_t>(i);
        fra_[k] = Frame(this, g.frame, g.caption, g.left, g.top, kWidth, g.height);
        const std::string list = "lstDays" + std::to_string(i);
        // The list is inset 120 on each side and leaves 840 for the caption and the button: a tall
        // frame of 3375 gives a list 2535 high.
        lstDays[k] = ListBox(fra_[k], list.c_str(), 120, 300, kWidth - 240, g.height - 840);
        const std::string clear = "cmdClear" + std::to_string(i);
        // The button is right-aligned 120 inside the frame and sits 480 above the frame's bottom.
        cmdClear[k] = Button(fra_[k], clear.c_str(), "Clear All", kWidth - 120 - 1335, g.height - 480);
        // i is captured by value, so each button clears its own list.
        connect(cmdClear[k], &QPushButton::clicked, this, [this, i] { cmdClear_Click(i); });
    }

    cmdOK = Button(this, "cmdOK", "&OK", 2250, 5685);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    cmdCancel = Button(this, "cmdCancel", "&Cancel", 3840, 5685);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    cmdPrint = Button(this, "cmdPrint", "&Print", 5430, 5685);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

frmBoth* frmBoth::Open(WorkingState& s)
{
    auto* w = new frmBoth(s);
    // Form_Load runs inside OpenOverHub. Form_Activate runs once afterwards and appends the rows.
    OpenOverHub(w, [w] { w->Form_Load(); });
    w->Form_Activate();
    return w;
}

void frmBoth::Form_Load()
{
    WriteLog(s_, "Viewing all constraints");
}

void frmBoth::Form_Activate()
{
    SetBusyPointer(false);
    // lists_ is rebuilt here, and lists_[i] feeds lstDays[i].
    lists_ = BuildConstraintLists(s_);
    for (std::size_t i = 0; i < lists_.size(); ++i)
        for (const std::string& line : lists_[i]) lstDays[i]->addItem(ToQ(line));
    // The page prints only once the printing side is there.
    cmdPrint->setEnabled(ProgramCommandsInstalled());
    cmdOK->setFocus();
}

// This checks lists_, not the widgets.
bool frmBoth::AllListsEmpty() const
{
    for (const auto& list : lists_)
        if (!list.empty()) return false;
    return true;
}

void frmBoth::keyPressEvent(QKeyEvent* event)
{
    if (!PressButtonForKey(this, event, cmdOK, cmdCancel)) QWidget::keyPressEvent(event);
}

void frmBoth::cmdClear_Click(int index)
{
    // Any index outside 0 to 3 is ignored.
    if (index < 0 || index >= CONSTRAINT_LIST_COUNT) return;
    // Set before the question: a No still counts as a change.
    s_.gDirty = DirtyState::Dirty;
    // The second button, No, is the default, so Enter declines.
    const int answer = MsgBox(WrapMessage(ClearAllQuestion(index)), MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
    if (answer != ANSWER_YES) return;
    const auto k = static_cast<std::size_t>(index);
    lists_[k].clear();
    lstDays[k]->clear();
    WriteLog(s_, ClearAllLogLine(index));
    // The lists only shrink while the window is open, so Print stays off from here until it
    // closes.
    if (AllListsEmpty()) cmdPrint->setEnabled(false);
}

void frmBoth::cmdOK_Click()
{
    // Lists emptied by Clear All are erased from the data only here. Then the working file is
    // written.
    EraseEmptiedConstraints(s_, lists_);
    SaveSchedule(s_, "");
    Form_Unload();
}

void frmBoth::cmdCancel_Click()
{
    Form_Unload();
}

void frmBoth::cmdPrint_Click()
{
    if (!ProgramCommandsInstalled()) return;
    // The printing side gets EnableControls so it can turn the whole window off and back on around
    // printing.
    Program().PrintConstraintsPage(s_, lists_, [this](bool enabled) { EnableControls(enabled); });
}

void frmBoth::EnableControls(bool enabled)
{
    // Each button, list, Clear All button and frame is covered, so no part of the window stays
    // usable while it is off.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdCancel, cmdPrint}) w->setEnabled(enabled);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        lstDays[i]->setEnabled(enabled);
        cmdClear[i]->setEnabled(enabled);
        fra_[i]->setEnabled(enabled);
    }
}

void frmBoth::Form_Unload()
{
    // The busy pointer goes on before the window hands control back to the hub.
    SetBusyPointer(true);
    CloseToHub(this);
}

}  // namespace kesta
