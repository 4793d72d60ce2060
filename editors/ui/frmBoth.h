// Every constraint of the working month in four lists: vacation days, shift
// restrictions, holidays and noted days.
//
// It takes the hub's place while open. Clear All empties a list on screen
// only; OK erases the data of every empty list and saves; Cancel changes no
// data. Print hands the lists as shown to the constraints page.
//
// Controls: fraVacationDays, fraShiftRestrictions, fraHolidays, fraNotedDays
// holding lstDays0..lstDays3 and cmdClear0..cmdClear3; cmdOK, cmdCancel,
// cmdPrint.
#pragma once

#include <QWidget>

#include <array>

#include "core/working_state.h"
#include "editors/constraints_list.h"

class QGroupBox;
class QListWidget;
class QPushButton;

namespace kesta {

class frmBoth : public QWidget {
    Q_OBJECT
public:
    explicit frmBoth(WorkingState& s);

    // Loads the lists and shows them over the hub.
    static frmBoth* Open(WorkingState& s);

    void cmdClear_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void EnableControls(bool enabled);
    bool AllListsEmpty() const;

    WorkingState& s_;
    ConstraintLists lists_;
    std::array<QGroupBox*, CONSTRAINT_LIST_COUNT> fra_{};
    std::array<QListWidget*, CONSTRAINT_LIST_COUNT> lstDays{};
    std::array<QPushButton*, CONSTRAINT_LIST_COUNT> cmdClear{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;
};

}  // namespace kesta
