// Window geometry given in twips (15 to a pixel at 96 dots per inch) and the
// fonts the windows were designed with.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>

namespace kesta {

constexpr int TWIPS_PER_PIXEL = 15;

inline int Px(double twips)
{
    return static_cast<int>(std::lround(twips / TWIPS_PER_PIXEL));
}

inline QRect TwipRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// A font of the designed face and size. Faces the machine lacks ("MS Sans
// Serif", "Arial") fall back to a metric-compatible family (Liberation Sans),
// registered once as a substitution.
QFont LegacyFont(const QString& face, double points, bool bold = false);

// "MS Sans Serif" 8.25 pt, regular: the controls' font. The hub window's own
// bold font is HubWindowFont() (platform/ui/window_utils.h).
QFont ControlFont();

}  // namespace kesta
