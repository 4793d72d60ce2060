// The about box: the product picture, title, version and maker. Any click or
// key closes it, except E, which starts the credits roll inside the box.
#pragma once

#include <QFrame>

#include "core/working_state.h"
#include "mainwindow/about_box.h"

class QLabel;
class QTimer;

namespace kesta {

class frmAbout : public QFrame {
    Q_OBJECT

public:
    // rollStepMs: the roll's step (tests run it faster).
    explicit frmAbout(WorkingState& state, int rollStepMs = ROLL_STEP_MS, QWidget* parent = nullptr);
    ~frmAbout() override;

    // Creates the box, centres it and shows it without waiting; it deletes
    // itself when closed. With an owner (the main window) the box stays in
    // front of it and goes with it.
    static frmAbout* Open(WorkingState& state, int rollStepMs = ROLL_STEP_MS, QWidget* owner = nullptr);

    void Form_Load();
    void Form_Click();
    void modEasterEgg();
    bool Rolling() const;

    QFrame* fraMain = nullptr;
    QLabel* picArrow = nullptr;
    QWidget* picCredits = nullptr;
    QLabel* labCredits = nullptr;
    QLabel* labTitle = nullptr;
    QLabel* labVersion = nullptr;
    QLabel* labCompany = nullptr;
    QLabel* labContinue = nullptr;
    QLabel* imgIcon = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RollStep();

    WorkingState& s_;
    QTimer* roll_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace kesta
