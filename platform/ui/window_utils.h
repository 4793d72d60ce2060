// Window helpers shared by every window of both programs.
#pragma once

#include <QFont>

#include "core/text_utils.h"

class QWidget;

namespace kesta {

// The hub window's font, which message texts are measured in: "MS Sans Serif"
// 8.25 points bold where it is installed, else a sans serif of the same size
// (Liberation Sans where present).
QFont HubWindowFont();

// The width in pixels of a text drawn in the given font.
TextWidthFn MessageWidthIn(const QFont& font);

// Makes WrapMessage measure in the given font; the programs call it once the
// application object exists.
void InstallMessageWidthFunction(const QFont& font = HubWindowFont());

// Takes Close away from a window: its title bar has no close button, and a
// close request from the window manager (Alt+F4, the title bar menu) or from
// QWidget::close() is refused, so the window is left only through its own
// buttons. Those buttons leave with CloseByOwnButton (or, for a dialog, with
// accept()/reject()/hide(), which never ask). Calling it again does nothing.
void RemoveCloseFromSystemMenu(QWidget* window);

// True when RemoveCloseFromSystemMenu guards the window.
bool IsCloseRemoved(const QWidget* window);

// Closes a window from one of its own buttons, even when its Close was
// removed. Returns what QWidget::close() returns.
bool CloseByOwnButton(QWidget* window);

// Selects the whole text of a text box (line edit, text edit, spin box,
// editable combo box), so that typing replaces it.
void SelectAllText(QWidget* box);

// Selects the whole text whenever the box gets the focus, by keyboard or by
// mouse (the selection is made after the click that gave the focus).
void SelectAllOnFocus(QWidget* box);

}  // namespace kesta
