// Window hand-over: a window that takes the hub's place shows where the hub
// was, with the hub's window state and caption, and hides the hub; when it
// closes it gives the hub back explicitly. Activation events of the
// windowing system play no part (they also fire when a message box closes).
#pragma once

class QWidget;

namespace kesta {

// Copies the hub's position, size, window state and caption onto window.
void CopyHubPlacement(QWidget* window);

// CopyHubPlacement, shows window and hides the hub.
void TakeHubPlace(QWidget* window);

// The window that took the hub's place has closed: the hub shows again and
// refreshes itself (caption, agent list, month, every enabled state).
void GiveHubBack();

}  // namespace kesta
