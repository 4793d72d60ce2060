/*
 * Builds the about box as a frameless tool frame and sends every click and key through one place.
 * The box filters events for each of its parts. A release anywhere closes it, except on the title,
 * version and maker lines. Every key goes to event, where AboutKeyAction chooses between closing,
 * starting the credits roll and doing nothing. closeEvent stops the roll and hands the hub back,
 * once.
 */
#include "mainwindow/ui/frmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "core/hub_window.h"
#include "mainwindow/ui/pictures.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

// Every label takes the control font and is centred vertically; align sets only the horizontal
// placement.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
              Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipRect(left, top, width, height));
    l->setFont(ControlFont());
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

}  // namespace

frmAbout::frmAbout(WorkingState& state, int rollStepMs, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), s_(state)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFont(HubWindowFont());
    // A fixed dialog border, no title bar.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(Px(3435), Px(2775));
    setFocusPolicy(Qt::StrongFocus);

    fraMain = new QFrame(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    fraMain->setFrameStyle(QFrame::Box | QFrame::Sunken);
    fraMain->setGeometry(TwipRect(120, 45, 3210, 2640));

    picArrow = new QLabel(fraMain);
    picArrow->setObjectName(QStringLiteral("picArrow"));
    picArrow->setGeometry(TwipRect(240, 360, 2715, 885));
    picArrow->setPixmap(ProductPicture(picArrow->size()));

    // The labels end where the credits window ends, which covers them while
    // the roll runs.
    labTitle = Label(fraMain, "labTitle", QStringLiteral("Kesta for Windows"), 1560, 1440, 1455, 225, Qt::AlignRight);
    labVersion = Label(fraMain, "labVersion", QString(), 1560, 1650, 1455, 225, Qt::AlignRight);
    labCompany =
        Label(fraMain, "labCompany", QStringLiteral("Morvane Software"), 1560, 1830, 1455, 210, Qt::AlignRight);
    labContinue =
        Label(fraMain, "labContinue", QStringLiteral("Click or press any key"), 1080, 2040, 1935, 225, Qt::AlignRight);

    // The roll's window over the picture and the labels, hidden until E.
    picCredits = new QWidget(fraMain);
    picCredits->setObjectName(QStringLiteral("picCredits"));
    picCredits->setGeometry(TwipRect(240, 360, 2775, 2085));
    picCredits->setAutoFillBackground(true);
    picCredits->hide();
    labCredits = new QLabel(picCredits);
    labCredits->setObjectName(QStringLiteral("labCredits"));
    labCredits->setFont(ControlFont());
    labCredits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The credits label is much taller than its window, so only a slice of the text shows at a
    // time; modEasterEgg sets its top again before each roll.
    labCredits->setGeometry(0, Px(1800), Px(2775), Px(22530));

    // Below the visible area of the box.
    imgIcon = new QLabel(fraMain);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    // At top 2880 the icon lies past fraMain's 2640-twip height, so it never shows.
    imgIcon->setGeometry(TwipRect(600, 2880, 480, 480));
    imgIcon->setPixmap(ProgramIcon().pixmap(32, 32));

    // The parts take no focus, so keys stay with the box, and each part's events pass through
    // eventFilter first.
    for (QWidget* w : std::initializer_list<QWidget*>{fraMain, picArrow, picCredits, labCredits, labTitle, labVersion,
                                                      labCompany, labContinue, imgIcon}) {
        w->setFocusPolicy(Qt::NoFocus);
        w->installEventFilter(this);
    }

    roll_ = new QTimer(this);
    roll_->setInterval(rollStepMs);
    connect(roll_, &QTimer::timeout, this, [this] { RollStep(); });

    Form_Load();
}

frmAbout::~frmAbout() = default;

// Centres the box on the primary screen's free area. For example, with 1920 free pixels and a
// 230-pixel box, the left edge is (1920 - 230) / 2 = 845. With no primary screen the box stays
// where Qt puts it.
frmAbout* frmAbout::Open(WorkingState& state, int rollStepMs, QWidget* owner)
{
    auto* box = new frmAbout(state, rollStepMs, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        box->move(avail.left() + (avail.width() - box->width()) / 2,
                  avail.top() + (avail.height() - box->height()) / 2);
    }
    box->show();
    box->raise();
    box->activateWindow();
    box->setFocus();
    return box;
}

void frmAbout::Form_Load()
{
    labVersion->setText(ToQ(AboutVersionText(s_)));
}

void frmAbout::Form_Click()
{
    // Clears the busy pointer before closing; closeEvent then hands the hub back.
    SetBusyPointer(false);
    close();
}

bool frmAbout::Rolling() const
{
    return roll_->isActive();
}

void frmAbout::modEasterEgg()
{
    picArrow->hide();
    picCredits->show();
    picCredits->raise();
    QString text = ToQ(CreditsRollText());
    // Line ends become single newlines so each line of the credits breaks once.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    labCredits->setText(text);
    // Pressing E again puts the text back at its starting top and restarts the timer, so the roll
    // begins again from the start.
    labCredits->move(0, ROLL_START_TOP);
    labCredits->show();
    // Steps of a timer rather than a waiting loop: the box can close between
    // any two steps without a loop still running inside it.
    roll_->start();
}

void frmAbout::RollStep()
{
    // Each step moves the label to the top that NextRollTop gives for its current top.
    labCredits->move(0, NextRollTop(labCredits->y()));
}

bool frmAbout::event(QEvent* event)
{
    // The box sees every key before its parts, Tab included.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (AboutKeyAction(FromQ(key->text()))) {
            case AboutKey::Roll:
                modEasterEgg();
                break;
            case AboutKey::Close:
                close();
                break;
            case AboutKey::Ignore:
                break;
        }
        // Every key press is used up here, whatever the action, so none reaches the frame's own
        // handling.
        return true;
    }
    return QFrame::event(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Presses and double-clicks are swallowed so that only the release acts, the same as a click
    // on the box itself.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        // The title, version and maker lines take clicks without effect.
        if (watched == labTitle || watched == labVersion || watched == labCompany) return true;
        close();
        return true;
    }
    // A key sent to one of the parts goes through the box's own key handling instead.
    if (event->type() == QEvent::KeyPress) return this->event(event);
    return QFrame::eventFilter(watched, event);
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Form_Click();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    // The roll stops first so that no step moves the label of a box that is closing.
    roll_->stop();
    // The hub is given back only on the first close, even if close runs again later.
    if (!unloaded_) {
        unloaded_ = true;
        Hub().SetHubPointerBusy(false);
        // The hub takes its place back, as when it becomes active again.
        Hub().ReturnToHub();
    }
    event->accept();
}

}  // namespace kesta
