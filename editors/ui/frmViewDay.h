// The daily shifts overview: the week's shift pattern, one frame per weekday,
// and the only way into the weekday shift editor.
//
// One opening is one visit: it takes a snapshot of the shift table, every
// weekday changed through Change is stored and written at once by the
// editor, OK keeps the visit's changes and Cancel puts the snapshot back
// (and writes the working file with it). It takes the hub's place while open.
//
// Controls of two-index arrays are named with an underscore before the
// index: labShift3_0 is label 0 of Wednesday's frame.
#pragma once

#include <QWidget>

#include <array>

#include "core/working_state.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace kesta {

class frmViewDay : public QWidget {
    Q_OBJECT
public:
    explicit frmViewDay(WorkingState& s);

    // Opens the overview over the hub: the visit begins, the hub hides.
    static frmViewDay* Open(WorkingState& s);

    // Rebuilds the shift lines from the shift table and puts the focus on OK.
    void Form_Activate();
    // Hides every shift line (another window of the visit came to the front).
    void Form_Deactivate();
    void cmdChange_Click(int weekday);
    void cmdOK_Click();
    void cmdCancel_Click();
    // Prints the daily shifts page with the overview greyed meanwhile.
    void cmdPrint_Click();

    // Shows the overview again after the weekday editor has closed.
    void ShowAgain();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    // Greys the shift lines and disables the controls, or undoes it.
    void EnableControls(bool enabled);

    WorkingState& s_;
    std::array<QGroupBox*, 7> fraDay{};
    std::array<std::array<QLabel*, MAX_SHIFT>, 7> labShift{};
    std::array<QPushButton*, 7> cmdChange{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;
};

}  // namespace kesta
