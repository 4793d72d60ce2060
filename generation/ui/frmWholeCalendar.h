// The calendar view: the working month's schedule as a wall calendar.
//
// It takes the hub's place while open; OK is the only way out. From it the
// user re-runs a serial engine from another initial agent, reschedules a
// Shuffled month, clicks a day to correct it or to be told a holiday's name.
#pragma once

#include <QWidget>

#include <array>

#include "core/working_state.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kesta {

class frmWholeCalendar : public QWidget {
    Q_OBJECT
public:
    explicit frmWholeCalendar(WorkingState& s);

    // Opens the view over the hub (Form_Load, then shown, the hub hidden).
    static frmWholeCalendar* Open(WorkingState& s);

    // Redraws the whole month.
    void Form_Activate();
    void cmbAgents_Click();
    void cmdOK_Click();
    void cmdReschedule_Click();
    void labDay_MouseDown(int cell);

    // Shows the view again after the day editor (redrawn).
    void ShowAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    WorkingState& s_;
    std::array<QLabel*, 7> labDayName{};
    std::array<QLabel*, 37> labDay{};
    std::array<QLabel*, 37> labNumber{};
    QLabel* labInstruction = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdReschedule = nullptr;
    QComboBox* cmbAgents = nullptr;
    bool loading_ = true;
};

}  // namespace kesta
