// The program's pictures, drawn at run time so that they stay sharp at any
// size: the calendar mark, the splash window's four pictures, the about box's
// product picture and the window icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace kesta {

// The splash window's light grey background with its bevel and maker line.
QPixmap SplashBackgroundPicture(QSize size);
// The normal logo: the calendar mark over the product name.
QPixmap LogoNormalPicture(QSize size);
// The embossed logo: the product name pressed into the grey (transparent around it).
QPixmap LogoEmbossedPicture(QSize size);
// The blank picture the embossed logo is shown on.
QPixmap BlankPicture(QSize size);
// The about box's product picture: the mark and the product name.
QPixmap ProductPicture(QSize size);
// The program's icon.
QIcon ProgramIcon();
// The agent panel's resolve button: a small address card.
QPixmap AddressCardPicture(QSize size);

}  // namespace kesta
