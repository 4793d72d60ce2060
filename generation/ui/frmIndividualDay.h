// The day editor: the agents of one day of the month, corrected by hand.
//
// One frame per shift of the day's weekday, one list per slot, preselected
// from the grid; OK writes the lists back and returns to the calendar view,
// which it hid. The window is made once and only hidden afterwards: its lists
// keep their entries until the calendar view's load refills them
// (FillDayEditorCombos).
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/working_state.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QPushButton;

namespace kesta {

class frmIndividualDay : public QWidget {
    Q_OBJECT
public:
    explicit frmIndividualDay(WorkingState& s);
    ~frmIndividualDay() override;

    // The program's one day editor for this working state, made on first use.
    static frmIndividualDay* Instance(WorkingState& s);
    // The empty titles' defaults (DefaultScheduleTitles), then the lists of
    // the day editor of this working state, when it is made, refilled with
    // the agents of the month on screen.
    static void FillDayEditorCombos(WorkingState& s);

    // Shows the editor on gCalendarDay in the place of `from`, which it
    // hides; OK shows `from` again through `back`.
    void OpenOver(QWidget* from, std::function<void()> back);

    void Form_Activate();
    void cmdOK_Click();
    void FillLists(const std::vector<std::string>& entries);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Deactivate();

    WorkingState& s_;
    std::array<QGroupBox*, 6> fraShift{};
    std::array<std::array<QComboBox*, 4>, 6> cmbShift{};
    QPushButton* cmdOK = nullptr;
    std::vector<std::string> entries_;
    bool loaded_ = false;
    QPointer<QWidget> from_;
    std::function<void()> back_;
};

}  // namespace kesta
