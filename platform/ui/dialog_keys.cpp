/*
 * Gives a plain widget dialog keys. Enter and Escape are always reported as taken; other keys
 * return false for the window to pass on.
 */
#include "platform/ui/dialog_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace kesta {

namespace {

void Press(QAbstractButton* button)
{
    if (button && button->isEnabled() && button->isVisible()) button->click();
}

}  // namespace

bool HandleDialogKey(QWidget* window, QKeyEvent* event, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
{
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused but disabled push button blocks the default button: Press then does
            // nothing.
            if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget()))
                Press(focused);
            else
                Press(defaultButton);
            // True even when no button was pressed.
            return true;
        case Qt::Key_Escape:
            Press(cancelButton);
            return true;
        default:
            return false;
    }
}

}  // namespace kesta
