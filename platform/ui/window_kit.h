// The window kit: what every window of both programs is built with.
//
// Windows are laid out in twips (15 to a pixel at 96 dots per inch), in the
// fonts they were designed with; every control carries its given name as its
// objectName, so tests find it with findChild. A window that takes the hub's
// place copies where the hub is, hides it, and gives it back explicitly when
// it closes: activation events of the windowing system play no part (they
// also fire when a message box closes).
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>
#include <functional>
#include <string_view>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kesta {

struct HubPlacement;

// ---- Geometry ----

constexpr int TWIPS_PER_PIXEL = 15;

inline int Px(double twips)
{
    return static_cast<int>(std::lround(twips / TWIPS_PER_PIXEL));
}

inline QRect TwipRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// ---- Fonts ----

// A font of the designed face and size. Faces the machine lacks ("MS Sans
// Serif", "Arial", "Times New Roman") fall back to a metric-compatible family
// (Liberation), registered once as a substitution.
QFont LegacyFont(const QString& face, double points, bool bold = false);

// "MS Sans Serif" 8.25 pt, regular: the controls' font. The hub window's own
// bold font is HubWindowFont() (platform/ui/window_utils.h).
QFont ControlFont();

// ---- Windows ----

// Makes a top-level window of the given client size (twips) that cannot be
// resized, named, in the controls' font, with Close removed: it is left only
// through its own buttons (CloseByOwnButton, platform/ui/window_utils.h).
// Its title bar offers the minimise button and no maximise button, which
// would have nothing to grow into. The window deletes itself when it closes.
void SetUpFixedWindow(QWidget* window, const char* name, int widthTwips, int heightTwips);

// ---- Controls ----
// Each is created as a child of parent at the twips rectangle, named, in the
// controls' font. Captions are UTF-8 and may carry an access key ("&OK").

void PlaceControl(QWidget* control, const char* name, int left, int top, int width, int height);

template <class W>
W* Control(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    PlaceControl(w, name, left, top, width, height);
    return w;
}

// A push button; never the default button unless asked (Enter does not press it).
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top, int width = 1335,
                    int height = 375);
QLabel* Label(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height);
// A frame with a caption (a group box).
QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height);
// A one-line text box that selects its whole text when it gets the focus.
QLineEdit* TextBox(QWidget* parent, const char* name, int left, int top, int width, int height);
QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height);
// An option button; the option buttons of one parent form one group.
QRadioButton* Option(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height);
// A drop-down list the user cannot type into.
QComboBox* DropDown(QWidget* parent, const char* name, int left, int top, int width, int height);
// A single-selection list box.
QListWidget* ListBox(QWidget* parent, const char* name, int left, int top, int width, int height);

// ---- Menus ----

QMenu* Menu(QWidget* parent, const char* name, const char* caption);
QAction* MenuItem(QMenu* menu, const char* name, const char* caption);

// ---- Taking the hub's place ----

// What a hub window answers of itself: its position, size, window state and
// caption (what the windows taking its place copy), its pointer, and the
// width of a text in its font.
HubPlacement PlacementOf(const QWidget& window);
void SetPointerBusy(QWidget& window, bool busy);
int HubTextWidth(std::string_view text);

// Copies the hub's position, size, window state and caption onto window.
void CopyHubPlacement(QWidget* window);

// The one way a window opened from the hub takes its place and gives it back.
//
// OpenOverHub: the busy pointer shows and the hub greys (unless the command
// that opens the window greyed it already, as Generate and Open do), so
// nothing on the hub runs while the window fills; load fills the window; then
// the window shows where the hub is and the hub hides.
void OpenOverHub(QWidget* window, const std::function<void()>& load = {});

// Leaves a window opened with OpenOverHub, from one of its own buttons: the
// window closes (even with Close removed) and the hub shows again and
// refreshes itself (caption, agent list, month, every enabled state).
void CloseToHub(QWidget* window);

}  // namespace kesta
