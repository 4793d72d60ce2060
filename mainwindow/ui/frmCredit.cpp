/*
 * Shows the splash card and runs its picture sequence. Each tick of timSplash counts once in the
 * working state. Ticks that change the scene update the four stacked pictures and paint them, and
 * the last tick closes the window. A Shift press, seen directly or through the application-wide
 * key filter, reveals the hub's dump item and closes the splash. WaitForSplash keeps events
 * flowing until the window hides, then deletes it.
 */
#include "mainwindow/ui/frmCredit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "core/hub_window.h"
#include "mainwindow/ui/pictures.h"
#include "platform/ui/window_kit.h"

namespace kesta {

namespace {

// The pictures take no focus, so keys reach the splash window itself.
QLabel* Picture(QWidget* parent, const char* name, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

// Top of the normal logo, where the embossed logo moves at tick 11.
constexpr int LOGO_TOP_TWIPS = 615;

}  // namespace

frmCredit::frmCredit(WorkingState& state, int tickMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), s_(state)
{
    setObjectName(QStringLiteral("frmCredit"));
    setFixedSize(Px(5160), Px(6225));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    // Drawing order, bottom to top: background, blank, embossed logo, normal logo.
    picBackground = Picture(this, "picBackground", rect());
    picBackground->setPixmap(SplashBackgroundPicture(size()));
    picBlank = Picture(this, "picBlank", TwipRect(0, 0, 5160, 6225));
    picBlank->setPixmap(BlankPicture(picBlank->size()));
    picBlank->hide();
    picLogoEmbossed = Picture(this, "picLogoEmbossed", TwipRect(615, 3270, 3920, 2370));
    picLogoEmbossed->setPixmap(LogoEmbossedPicture(picLogoEmbossed->size()));
    picLogoEmbossed->setAttribute(Qt::WA_TranslucentBackground);
    picLogoEmbossed->hide();
    picLogoNormal = Picture(this, "picLogoNormal", TwipRect(615, 615, 3920, 5030));
    picLogoNormal->setPixmap(LogoNormalPicture(picLogoNormal->size()));

    timSplash = new QTimer(this);
    timSplash->setObjectName(QStringLiteral("timSplash"));
    timSplash->setInterval(tickMs);
    connect(timSplash, &QTimer::timeout, this, [this] { timSplash_Timer(); });
    timSplash->start();

    // The splash sees every key of the program while it shows, wherever the
    // keyboard focus is.
    qApp->installEventFilter(this);

    // Centred on the primary screen's free area when there is a primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.left() + (avail.width() - width()) / 2, avail.top() + (avail.height() - height()) / 2);
    }
}

frmCredit::~frmCredit()
{
    // The application stops sending keys to this window once it is gone.
    qApp->removeEventFilter(this);
}

void frmCredit::Apply(const SplashScene& scene)
{
    picLogoNormal->setVisible(scene.logoNormal);
    // Only the top changes; the left edge stays at its design place.
    if (scene.embossedAtTop) picLogoEmbossed->move(picLogoEmbossed->x(), Px(LOGO_TOP_TWIPS));
    picLogoEmbossed->setVisible(scene.logoEmbossed);
    picBlank->setVisible(scene.blank);
}

void frmCredit::Repaint()
{
    // Pending events run so that the changed pictures paint now rather than later.
    QApplication::processEvents();
    // A message shown while the splash plays (the first start's warning about
    // a missing configuration) stays in front: the splash does not climb over
    // it on its next tick.
    if (isVisible() && !QApplication::activeModalWidget()) raise();
}

void frmCredit::timSplash_Timer()
{
    // After SplashRevealed, or once the last tick is reached, the count already stands at 15, so
    // the window closes without counting further.
    if (s_.gSplashTicks >= SPLASH_LAST_TICK) {
        timSplash->stop();
        close();
        return;
    }
    const SplashScene scene = SplashTick(s_);
    // Ticks that change nothing, such as 7 after 6, leave the pictures as they are.
    if (!SplashTickChangesScene(s_.gSplashTicks)) return;
    if (scene.closed) {
        timSplash->stop();
        close();
        return;
    }
    Apply(scene);
    Repaint();
}

void frmCredit::Form_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Some systems report a modifier key's own press without its modifier;
    // the shift state counts the key being pressed.
    if (key == Qt::Key_Shift) shift |= Qt::ShiftModifier;
    if (key == Qt::Key_Control) shift |= Qt::ControlModifier;
    if (key == Qt::Key_Alt) shift |= Qt::AltModifier;
    if (!SplashKeyReveals(shift.testFlag(Qt::ShiftModifier), shift.testFlag(Qt::ControlModifier),
                          shift.testFlag(Qt::AltModifier)))
        return;
    // The item is revealed before the count jumps to the last tick, so a tick still waiting in the
    // queue only closes the window.
    Hub().RevealOpenDump();
    SplashRevealed(s_);
    timSplash->stop();
    close();
}

void frmCredit::keyPressEvent(QKeyEvent* event)
{
    Form_KeyDown(event->key(), event->modifiers());
    event->accept();
}

bool frmCredit::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys aimed at other widgets are taken here, and only while the splash shows. Keys aimed
    // at the splash itself come through keyPressEvent, so none is handled twice.
    if (event->type() == QEvent::KeyPress && watched != this && isVisible() && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(key->key(), key->modifiers());
        // The key still goes on to its target.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

frmCredit* ShowSplash(WorkingState& state, int tickMs)
{
    auto* splash = new frmCredit(state, tickMs);
    splash->show();
    splash->raise();
    splash->activateWindow();
    splash->setFocus();
    // One round of pending events lets the card paint before the caller goes on.
    QApplication::processEvents();
    return splash;
}

void WaitForSplash(frmCredit* splash)
{
    // The guard turns null if the window is deleted while events run, which ends the loop.
    QPointer<frmCredit> guard(splash);
    while (guard && guard->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Deleting through a null guard does nothing.
    delete guard.data();
}

}  // namespace kesta
