/*
 * Edits one day of the month: up to six frames of up to four drop-downs each, built hidden, show
 * the agents of gCalendarDay and write the user's choices back through the day editor functions.
 * TheEditor holds the single instance, which Instance remakes when it is asked for a different
 * working state. OpenOver records the calling window and its callback, loads the window once, then
 * shows the day. cmdOK_Click writes the lists back, hides and clears the window, and calls back.
 * The list entries come from FillLists, which runs at construction and again from
 * FillDayEditorCombos.
 */
#include "generation/ui/frmIndividualDay.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include "core/log.h"
#include "generation/day_editor.h"
#include "platform/services.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// A QPointer becomes null when the widget is deleted, so a deleted editor is never handed out
// again.
QPointer<frmIndividualDay>& TheEditor()
{
    static QPointer<frmIndividualDay> editor;
    return editor;
}

}  // namespace

frmIndividualDay::frmIndividualDay(WorkingState& s) : QWidget(nullptr, Qt::Window), s_(s)
{
    SetUpFixedWindow(this, "frmIndividualDay", 9015, 6375);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setFont(HubWindowFont());

    // Two columns of three frames: shift 1 top left, shift 2 top right, ...
    for (int f = 0; f < 6; ++f) {
        // Even frames go in the left column and odd frames in the right, with f / 2 giving the
        // row. Frame 3, for example, is right and second from the top, at 690 + 1395 = 2085.
        const int left = f % 2 == 0 ? 1065 : 4695;
        const int top = 690 + 1395 * (f / 2);
        const std::string frameName = "fraShift" + std::to_string(f);
        QGroupBox* frame = Frame(this, frameName.c_str(), "", left, top, 3420, 1275);
        frame->hide();
        fraShift[static_cast<std::size_t>(f)] = frame;
        for (int k = 0; k < 4; ++k) {
            const std::string name = "cmbShift" + std::to_string(f + 1) + std::to_string(k);
            // Slots 0 and 1 form the first row and slots 2 and 3 the second, with even slots on
            // the left. The list names carry the 1-based shift number.
            QComboBox* list = DropDown(frame, name.c_str(), k % 2 == 0 ? 240 : 1740, k < 2 ? 360 : 720, 1455, 315);
            list->hide();
            cmbShift[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)] = list;
        }
    }
    cmdOK = Button(this, "cmdOK", "&OK", 3825, 5850);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    FillLists(DayEditorEntries(s_));
}

frmIndividualDay::~frmIndividualDay() = default;

void frmIndividualDay::keyPressEvent(QKeyEvent* event)
{
    // A drop-down passes on the Enter it does not use (its list closed), so
    // Enter after choosing an agent from the keyboard presses OK. OK is the
    // only way out: Escape does nothing here.
    if (PressButtonForKey(this, event, cmdOK, nullptr)) return;
    QWidget::keyPressEvent(event);
}

frmIndividualDay* frmIndividualDay::Instance(WorkingState& s)
{
    QPointer<frmIndividualDay>& editor = TheEditor();
    // The reference s_ cannot be rebound, so an editor bound to another state is deleted. Its
    // QPointer turns null, and the next line makes a new one.
    if (editor && &editor->s_ != &s) delete editor.data();
    if (!editor) editor = new frmIndividualDay(s);
    return editor;
}

void frmIndividualDay::FillDayEditorCombos(WorkingState& s)
{
    DefaultScheduleTitles(s);
    const QPointer<frmIndividualDay>& editor = TheEditor();
    // Refills only an editor that already exists for this state; a later Instance call builds its
    // lists from scratch in the constructor.
    if (editor && &editor->s_ == &s) editor->FillLists(DayEditorEntries(s));
}

void frmIndividualDay::FillLists(const std::vector<std::string>& entries)
{
    entries_ = entries;
    QStringList items;
    for (const std::string& e : entries) items << ToQ(e);
    for (auto& frame : cmbShift)
        for (QComboBox* list : frame) {
            list->clear();
            list->addItems(items);
            // No selection and no placeholder are left over, so an entry from an earlier day never
            // shows.
            list->setCurrentIndex(-1);
            list->setPlaceholderText(QString());
        }
}

void frmIndividualDay::OpenOver(QWidget* from, std::function<void()> back)
{
    from_ = from;
    back_ = std::move(back);
    // Form_Load, and with it the viewing log line, runs only on the first open.
    if (!loaded_) Form_Load();
    Form_Activate();
    if (from_) from_->hide();
}

void frmIndividualDay::Form_Load()
{
    loaded_ = true;
    RemoveCloseFromSystemMenu(this);
    WriteLog(s_, "Viewing scheduled agents for " + DayEditorDayText(s_, s_.gCalendarDay));
}

void frmIndividualDay::Form_Activate()
{
    // Takes the hidden window's position, caption and state so the editor appears in its place.
    if (from_) {
        move(from_->pos());
        setWindowTitle(from_->windowTitle());
        setWindowState(from_->windowState());
    }
    for (const DayEditorShift& shift : DayEditorShifts(s_, s_.gCalendarDay, entries_)) {
        const auto f = static_cast<std::size_t>(shift.shift - 1);
        fraShift[f]->setTitle(ToQ(shift.caption));
        fraShift[f]->show();
        for (const DayEditorSlot& slot : shift.cells) {
            QComboBox* list = cmbShift[f][static_cast<std::size_t>(slot.slot)];
            if (slot.selected >= 0) {
                list->setCurrentIndex(slot.selected);
            } else {
                // A cell that matches no entry (empty, or an agent renamed or
                // deleted since) is shown as it is and, left alone, kept.
                list->setCurrentIndex(-1);
                // The cell's raw text is shown only as a placeholder. The index stays -1, which is
                // what the write-back reads for an untouched list.
                list->setPlaceholderText(ToQ(slot.held));
            }
            list->show();
        }
    }
    show();
    raise();
    activateWindow();
    SetBusyPointer(false);
    cmdOK->setFocus();
}

void frmIndividualDay::Form_Deactivate()
{
    // Form_Activate shows only the frames and lists that the day uses, so everything is hidden
    // here to keep a day with more shifts from leaving extra lists visible on the next one.
    for (QGroupBox* frame : fraShift) frame->hide();
    for (auto& frame : cmbShift)
        for (QComboBox* list : frame) list->hide();
}

void frmIndividualDay::cmdOK_Click()
{
    WriteLog(s_, "Saving scheduled agents for " + DayEditorDayText(s_, s_.gCalendarDay));
    SetBusyPointer(true);
    DoEvents();
    // The grid is written before hiding, and back_ is called last, so the calendar view redraws
    // from the updated grid. The callback reads the list of each 1-based shift and 0-based slot.
    WriteDayEditorSlots(s_, s_.gCalendarDay, entries_, [this](int shift, int slot) {
        return cmbShift[static_cast<std::size_t>(shift - 1)][static_cast<std::size_t>(slot)]->currentIndex();
    });
    hide();
    Form_Deactivate();
    if (back_) back_();
}

}  // namespace kesta
