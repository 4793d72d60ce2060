// The weekday shift editor: the number of shifts of one weekday (the one in
// gSelectedDay), each shift's time text and how many agents work it.
//
// It is opened only from the daily shifts overview, takes the overview's
// place and hands it back when it closes. OK checks, stores the weekday and
// writes the working file; Cancel closes without storing. There is no default
// button: Enter in a time box does nothing, Esc cancels.
//
// The agent options of shift s are optAgents<s>_0 to optAgents<s>_3.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "core/working_state.h"
#include "editors/shift_editor.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kesta {

class frmDay : public QWidget {
    Q_OBJECT
public:
    // `over` is the window the editor covers; `closed` runs when the editor
    // has closed, to show that window again.
    frmDay(WorkingState& s, QWidget* over, std::function<void()> closed);

    // Opens the editor for weekday gSelectedDay over the given window.
    static frmDay* Open(WorkingState& s, QWidget* over, std::function<void()> closed);

    void Form_Activate();
    void optShifts_Click(int n);
    void cmdOK_Click();
    void cmdCancel_Click();

    // What the controls hold now.
    WeekdayEntries Entries() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();

    WorkingState& s_;
    int weekday_ = 0;
    QPointer<QWidget> over_;
    std::function<void()> closed_;
    QGroupBox* fraShiftsPerDay = nullptr;
    std::array<QRadioButton*, MAX_SHIFT + 1> optShifts{};
    std::array<QGroupBox*, MAX_SHIFT> fraShift{};
    std::array<QLineEdit*, MAX_SHIFT> txtShift{};
    std::array<std::array<QRadioButton*, MAX_SLOT + 1>, MAX_SHIFT> optAgents{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace kesta
