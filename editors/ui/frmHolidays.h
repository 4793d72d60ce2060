// The month grid: the working month's holidays, one agent's vacation days or
// the noted days (gHolidayFormMode), marked by clicking day boxes.
//
// It takes the hub's place while open; OK stores and saves, Cancel puts back
// the day names it wrote. In vacation mode the agent chooser stores and saves the
// shown agent's days before it shows another agent's.
#pragma once

#include <QWidget>

#include <array>

#include "core/working_state.h"
#include "editors/month_grid.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kesta {

class frmHolidays : public QWidget {
    Q_OBJECT
public:
    explicit frmHolidays(WorkingState& s);

    // Loads the grid in `mode` (gHolidayFormMode becomes it) and shows it
    // over the hub; the vacation mode shows the days of `agent`
    // (gVacationAgent becomes it), the other modes leave gVacationAgent be.
    static frmHolidays* Open(WorkingState& s, int mode, int agent);

    // A mouse button (any) went down on day box `cell`.
    void labDay_MouseDown(int cell);
    void cmbAgent_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void PaintDay(int day, bool marked);

    WorkingState& s_;
    DayMarksShown marks_{};
    DayNamesKept namesAtOpen_{};
    QGroupBox* fraMonth = nullptr;
    QLabel* labMonth = nullptr;
    std::array<QLabel*, MONTH_GRID_CELLS> labDay{};
    QComboBox* cmbAgent = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool loading_ = true;
    int pressedCell_ = -1;  // the box the last press went down on
};

}  // namespace kesta
