/*
 * Applies the placement the hub reports through Hub() to a replacing window. TakeHubPlace copies
 * it before showing, so the window appears already in place, and hides the hub only after that.
 */
#include "mainwindow/ui/hand_over.h"

#include <QWidget>

#include "core/hub_window.h"
#include "platform/ui/qt_services.h"

namespace kesta {

void CopyHubPlacement(QWidget* window)
{
    if (!window) return;
    const HubPlacement p = Hub().Placement();
    // A zero or negative size keeps the window's own geometry, but the caption and state are still
    // copied.
    if (p.width > 0 && p.height > 0) window->setGeometry(p.left, p.top, p.width, p.height);
    window->setWindowTitle(ToQ(p.caption));
    Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (p.state == HubWindowState::Minimized) state |= Qt::WindowMinimized;
    if (p.state == HubWindowState::Maximized) state |= Qt::WindowMaximized;
    window->setWindowState(state);
}

void TakeHubPlace(QWidget* window)
{
    if (!window) return;
    CopyHubPlacement(window);
    window->show();
    Hub().HideHub();
}

void GiveHubBack()
{
    Hub().ReturnToHub();
}

}  // namespace kesta
