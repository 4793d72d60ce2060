// Enter and Esc in a window that acts as a dialog but is a plain top-level
// widget (Qt gives default and cancel buttons only to QDialog).
#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace kesta {

// Enter presses the push button that has the focus, else the default button
// (none given: Enter does nothing); Esc presses the cancel button. Returns
// whether the key was one of them; the window's keyPressEvent passes other
// keys on.
bool HandleDialogKey(QWidget* window, QKeyEvent* event, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

}  // namespace kesta
