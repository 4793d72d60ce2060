/*
 * Turns Enter and Escape into presses of a window's buttons. Other keys, and keys held with any
 * modifier but the keypad's, return false.
 */
#include "platform/ui/button_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace kesta {

bool PressButtonForKey(QWidget* window, QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton)
{
    // KeypadModifier is allowed so that the numeric pad's Enter counts.
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    if (event->key() == Qt::Key_Escape && cancelButton && cancelButton->isEnabled()) {
        cancelButton->click();
        return true;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
    // A focused push button wins over the default button.
    QPushButton* button = focused ? focused : defaultButton;
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace kesta
