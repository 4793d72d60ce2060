// The shift restrictions of one agent: a box per weekday and shift, ticked
// where the agent must not work.
//
// It takes the hub's place while open. The agent chooser lists every agent by
// display name, sorted; each entry carries its agent's number. Choosing
// another agent stores and saves the shown agent's boxes first; OK stores and
// saves the shown boxes; Cancel drops only those.
//
// Controls: frames fraDay0..fraDay6 (by weekday), in each the boxes
// chkShift<d>_<i> and labels labShift<d>_<i> for shift i + 1 of weekday d;
// cmbAgents, labInstructions, cmdOK, cmdCancel.
#pragma once

#include <QWidget>

#include <array>

#include "core/working_state.h"
#include "editors/shift_restrictions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kesta {

class frmRestrictions : public QWidget {
    Q_OBJECT
public:
    explicit frmRestrictions(WorkingState& s);

    // Loads the editor for `agent` (gRestrictionAgent becomes it) and shows
    // it over the hub.
    static frmRestrictions* Open(WorkingState& s, int agent);

    void cmbAgents_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void ShowAgentRestrictions();
    // The boxes as shown, for storing.
    RestrictionBoxes ShownBoxes() const;

    WorkingState& s_;
    std::array<std::array<QCheckBox*, MAX_SHIFT>, 7> chkShift{};
    std::array<std::array<QLabel*, MAX_SHIFT>, 7> labShift{};
    QComboBox* cmbAgents = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool loading_ = true;
};

}  // namespace kesta
