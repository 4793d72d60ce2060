// The wizard's page of one weekday (gSelectedDay when it opens): the number
// of shifts, each shift's time text and its number of agents.
//
// The page lies exactly over the wizard window. It is left only through its
// own buttons (a close request from the window manager counts as Back); on
// leaving it stores its weekday or not, puts the hand-back value into
// gSelectedDay (DAY_PAGE_DONE, DAY_PAGE_BACK or DAY_PAGE_ABORT) and says so
// with HandedBack, on which the wizard window opens the next page.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

#include "core/working_state.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kesta::wizard {

class frmDay : public QWidget {
    Q_OBJECT

public:
    // Loads the page for weekday gSelectedDay over the hub and shows it.
    explicit frmDay(WorkingState& state, QWidget* owner = nullptr);

    int Day() const { return day_; }

    // ---- Handlers ----
    void Form_Activate();
    void optShifts_Click(int n);
    void cmdUseLast_Click();
    void cmdOK_Click();
    void cmdBack_Click();

    // The controls, under their design names ("optAgents1" shift 1's array:
    // its option i is "optAgents1" + i).
    QGroupBox* fraShiftsPerDay = nullptr;
    std::array<QRadioButton*, 7> optShifts{};
    std::array<QGroupBox*, 7> fraShift{};
    std::array<QLineEdit*, 7> txtShift{};
    // optAgents[s - 1][i]: option i of shift s (s = 7 is the example).
    std::array<std::array<QRadioButton*, 4>, 7> optAgents{};
    QGroupBox* fraInstruct = nullptr;
    QLabel* labInstruct = nullptr;
    QPushButton* cmdUseLast = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdOK = nullptr;

signals:
    // The page has closed and gSelectedDay holds the hand-back value.
    void HandedBack(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Form_Load();
    void SelectStaff(int shift, int figure);
    int SelectedStaff(int shift) const;
    std::vector<std::string> Texts() const;
    std::vector<int> StaffFigures() const;
    bool RefuseFieldBreakers();
    void StoreAndLeave(int handBack);
    void Leave(int handBack);

    WorkingState& s_;
    int day_ = 0;
    bool left_ = false;
};

}  // namespace kesta::wizard
