/*
 * Builds the fixed-size windows, controls and menus of both programs from twips rectangles and
 * moves a window onto and off the hub. Each control is made by Control<W>, which hands it to
 * PlaceControl to set its objectName, its pixel geometry and the controls' font. LegacyFont
 * registers its font substitutions on first use. OpenOverHub and CloseToHub form a pair: the first
 * greys and hides the hub around showing the window, and the second closes the window past its
 * close guard and hands control back to the hub.
 */
#include "platform/ui/window_kit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include "core/hub_window.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_utils.h"

namespace kesta {

namespace {

void RegisterSubstitutes()
{
    // A function-local static is initialised once, so the substitutions are registered on the
    // first call only, however many fonts are made.
    static const bool done = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
        return true;
    }();
    (void)done;
}

}  // namespace

QFont LegacyFont(const QString& face, double points, bool bold)
{
    RegisterSubstitutes();
    QFont f(face);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont ControlFont()
{
    // 8.25 pt is kept as a fractional size, so setPointSizeF is needed rather than an integer
    // point size.
    return LegacyFont(QStringLiteral("MS Sans Serif"), 8.25, false);
}

void SetUpFixedWindow(QWidget* window, const char* name, int widthTwips, int heightTwips)
{
    window->setObjectName(QString::fromLatin1(name));
    // The window is freed when it closes, so a caller must not use its pointer once a close has
    // gone through.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The buttons are spelled out (CustomizeWindowHint): left to the desktop,
    // a window would get a maximise button too, useless at a fixed size.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setFont(ControlFont());
    // For example, 4800 × 3600 twips gives 320 × 240 pixels.
    window->setFixedSize(Px(widthTwips), Px(heightTwips));
    // CustomizeWindowHint is already set, so the removal keeps the flags above as they are, clears
    // only the Close button and installs the close guard.
    RemoveCloseFromSystemMenu(window);
}

void PlaceControl(QWidget* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    // Each value is rounded separately, so (120, 120, 1335, 375) becomes (8, 8, 89, 25) pixels.
    control->setGeometry(TwipRect(left, top, width, height));
    control->setFont(ControlFont());
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    auto* b = Control<QPushButton>(parent, name, left, top, width, height);
    b->setText(QString::fromUtf8(caption));
    // Without this, a button that has the focus in a dialog would become the default and Enter
    // would press it.
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    auto* l = Control<QLabel>(parent, name, left, top, width, height);
    l->setText(QString::fromUtf8(caption));
    // Plain text, so a caption containing '<' is shown as written and never read as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    auto* f = Control<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(QString::fromUtf8(caption));
    return f;
}

QLineEdit* TextBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* t = Control<QLineEdit>(parent, name, left, top, width, height);
    SelectAllOnFocus(t);
    return t;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    auto* c = Control<QCheckBox>(parent, name, left, top, width, height);
    c->setText(QString::fromUtf8(caption));
    return c;
}

QRadioButton* Option(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    auto* o = Control<QRadioButton>(parent, name, left, top, width, height);
    o->setText(QString::fromUtf8(caption));
    // Auto-exclusive buttons that share a parent widget uncheck one another, which is what makes
    // one parent's options a group.
    o->setAutoExclusive(true);
    return o;
}

QComboBox* DropDown(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* c = Control<QComboBox>(parent, name, left, top, width, height);
    c->setEditable(false);
    return c;
}

QListWidget* ListBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* l = Control<QListWidget>(parent, name, left, top, width, height);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QMenu* Menu(QWidget* parent, const char* name, const char* caption)
{
    auto* m = new QMenu(QString::fromUtf8(caption), parent);
    m->setObjectName(QString::fromLatin1(name));
    // The menu and the action that shows it in a menu bar both carry the name, so either can be
    // found by it.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    m->setFont(ControlFont());
    return m;
}

QAction* MenuItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void CopyHubPlacement(QWidget* window)
{
    if (!window) return;
    const HubPlacement p = Hub().Placement();
    // A placement with a zero or negative size leaves the window's own geometry alone, but the
    // caption is copied even when it is empty.
    if (p.width > 0 && p.height > 0) window->setGeometry(p.left, p.top, p.width, p.height);
    window->setWindowTitle(ToQ(p.caption));
    // Only the minimised and maximised bits are replaced; other state bits of the window are kept,
    // and a normal hub leaves both cleared.
    Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (p.state == HubWindowState::Minimized) state |= Qt::WindowMinimized;
    if (p.state == HubWindowState::Maximized) state |= Qt::WindowMaximized;
    window->setWindowState(state);
}

HubPlacement PlacementOf(const QWidget& window)
{
    HubPlacement p;
    // geometry() excludes the window frame, which matches what CopyHubPlacement passes back to
    // setGeometry.
    const QRect g = window.geometry();
    p.left = g.x();
    p.top = g.y();
    p.width = g.width();
    p.height = g.height();
    // A window that is neither minimised nor maximised keeps HubPlacement's default state.
    if (window.isMinimized())
        p.state = HubWindowState::Minimized;
    else if (window.isMaximized())
        p.state = HubWindowState::Maximized;
    p.caption = FromQ(window.windowTitle());
    return p;
}

void SetPointerBusy(QWidget& window, bool busy)
{
    // Sets the cursor on this widget only; the override cursor that QtBusyPointer manages is left
    // untouched.
    if (busy)
        window.setCursor(Qt::WaitCursor);
    else
        window.unsetCursor();
}

int HubTextWidth(std::string_view text)
{
    // A QFontMetrics in the hub's bold font is built on every call, and the view is first copied
    // into a std::string for the conversion.
    return QFontMetrics(HubWindowFont()).horizontalAdvance(ToQ(std::string(text)));
}

void OpenOverHub(QWidget* window, const std::function<void()>& load)
{
    if (!window) return;
    SetBusyPointer(true);
    if (!Hub().IsBusy()) Hub().DisableMainWindow();
    // load runs while the window is still hidden and before the placement is copied, so a geometry
    // that load sets is replaced whenever the hub's size is positive.
    if (load) load();
    // The placement is copied before show, so the window first appears where the hub is.
    CopyHubPlacement(window);
    window->show();
    Hub().HideHub();
}

void CloseToHub(QWidget* window)
{
    CloseByOwnButton(window);
    // The hub is given back whether or not the close went through.
    Hub().ReturnToHub();
}

}  // namespace kesta
