// The splash window: a borderless picture card that plays a short logo
// sequence on its timer while the program starts behind it, then closes
// itself. Shift pressed on it closes it at once and reveals the hub's hidden
// "Open a configuration dump file..." item for the rest of the run.
#pragma once

#include <QWidget>

#include "core/working_state.h"
#include "mainwindow/splash.h"

class QLabel;
class QTimer;

namespace kesta {

class frmCredit : public QWidget {
    Q_OBJECT

public:
    // tickMs: the timer's interval (tests run it faster).
    explicit frmCredit(WorkingState& state, int tickMs = SPLASH_TICK_MS, QWidget* parent = nullptr);
    ~frmCredit() override;

    void timSplash_Timer();
    void Form_KeyDown(int key, Qt::KeyboardModifiers shift);

    QLabel* picBackground = nullptr;
    QLabel* picBlank = nullptr;
    QLabel* picLogoNormal = nullptr;
    QLabel* picLogoEmbossed = nullptr;
    QTimer* timSplash = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Apply(const SplashScene& scene);
    void Repaint();

    WorkingState& s_;
};

// Shows the splash window without waiting and lets pending window messages
// through once, so that it paints before start-up goes on.
frmCredit* ShowSplash(WorkingState& state, int tickMs = SPLASH_TICK_MS);

// Lets window messages through while the splash window is visible, then
// discards it.
void WaitForSplash(frmCredit* splash);

}  // namespace kesta
