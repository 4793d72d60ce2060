// The keys of a window's default and cancel buttons: Enter presses the button
// that has the focus, else the default button; Escape presses the cancel
// button. Windows call it from their keyPressEvent.
#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace kesta {

// True when the key was one of the two and a button was pressed.
bool PressButtonForKey(QWidget* window, QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton);

}  // namespace kesta
