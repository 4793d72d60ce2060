/*
 * Supplies the hub's font, text-width functions, and two behaviours attached to a widget as named
 * child event filters: a guard that refuses Close events and a select-all on focus. Each filter is
 * a QObject child of its widget, so it is found by objectName among the direct children and is
 * deleted along with the widget. Looking the filter up before installing keeps a widget to one
 * filter of each kind. CloseByOwnButton opens the guard for the length of a single close() call.
 */
#include "platform/ui/window_utils.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace kesta {

namespace {

const char* const CLOSE_GUARD_NAME = "kestaCloseGuard";
const char* const SELECT_ALL_NAME = "kestaSelectAllOnFocus";

// Refuses every close request unless the window's own button lets it pass.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(QWidget* window) : QObject(window) { setObjectName(CLOSE_GUARD_NAME); }
    // Set to true only inside CloseByOwnButton, for one close.
    bool allow = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Comparing against parent() limits the refusal to the guarded window's own Close events;
        // ignore() together with returning true keeps the window open.
        if (event->type() == QEvent::Close && watched == parent() && !allow) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

CloseGuard* GuardOf(const QWidget* window)
{
    if (!window) return nullptr;
    // The dynamic_cast checks the type, because any child object could carry the same name.
    for (QObject* child : window->findChildren<QObject*>(CLOSE_GUARD_NAME, Qt::FindDirectChildrenOnly))
        if (auto* guard = dynamic_cast<CloseGuard*>(child)) return guard;
    return nullptr;
}

class SelectAllFilter : public QObject {
public:
    explicit SelectAllFilter(QWidget* box) : QObject(box) { setObjectName(SELECT_ALL_NAME); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the event: a mouse press that gave the focus would
            // otherwise place the cursor and undo the selection.
            QPointer<QWidget> box = qobject_cast<QWidget*>(watched);
            // A zero timeout defers the call until the current event has been handled; with this
            // as context, the call is dropped if the filter is gone, and the QPointer skips it if
            // the box has been deleted.
            QTimer::singleShot(0, this, [box] {
                if (box) SelectAllText(box);
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QFont HubWindowFont()
{
    QFont font;
    const QString families[] = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial")};
    bool found = false;
    // The first family installed on the machine wins; when none is, Qt's default family is used
    // with a sans-serif hint.
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            found = true;
            break;
        }
    }
    if (!found) font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

TextWidthFn MessageWidthIn(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The metrics are captured by value, so later changes to the font do not affect the returned
    // function; the text is decoded as UTF-8.
    return [metrics](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

void InstallMessageWidthFunction(const QFont& font)
{
    SetMessageWidthFunction(MessageWidthIn(font));
}

void RemoveCloseFromSystemMenu(QWidget* window)
{
    // A null window or one that already has a guard is left unchanged, so repeated calls never
    // stack guards.
    if (!window || GuardOf(window)) return;
    Qt::WindowFlags flags = window->windowFlags();
    // A window that already spells out its decorations keeps them, and only Close is cleared.
    if (!(flags & Qt::CustomizeWindowHint)) {
        // Spell out the decorations the window had by default, less Close.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        // Only a plain top-level window gains minimise and maximise buttons here; dialogs and
        // other window types do not.
        if ((flags & Qt::WindowType_Mask) == Qt::Window) flags |= Qt::WindowMinMaxButtonsHint;
    }
    flags &= ~Qt::WindowCloseButtonHint;
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(flags);
    if (wasVisible) window->show();  // changing the flags hides a shown window
    window->installEventFilter(new CloseGuard(window));
}

bool IsCloseRemoved(const QWidget* window)
{
    return GuardOf(window) != nullptr;
}

bool CloseByOwnButton(QWidget* window)
{
    if (!window) return false;
    CloseGuard* guard = GuardOf(window);
    if (guard) guard->allow = true;
    // close() may delete the window together with its guard child, so the guard is reset only if
    // it still exists.
    QPointer<CloseGuard> alive = guard;
    const bool closed = window->close();  // may delete the window (WA_DeleteOnClose)
    if (alive) alive->allow = false;
    return closed;
}

void SelectAllText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setSelection(0, static_cast<int>(line->text().size()));
    } else if (auto* text = qobject_cast<QTextEdit*>(box)) {
        text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) {
        spin->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        SelectAllText(combo->lineEdit());
    }
}

void SelectAllOnFocus(QWidget* box)
{
    if (!box || box->findChild<QObject*>(SELECT_ALL_NAME, Qt::FindDirectChildrenOnly)) return;
    box->installEventFilter(new SelectAllFilter(box));
}

}  // namespace kesta
