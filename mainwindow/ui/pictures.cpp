/*
 * Draws the program's pictures with QPainter at whatever size the caller asks for. Every measure
 * is a fraction of that size, so one routine serves small icons and large cards alike. Private
 * helpers supply the bevelled edges, the calendar mark shared by the logos, the banner and the
 * icon, and the fonts clamped to at least one pixel. ProgramIcon hands out an icon engine that
 * renders the mark at its fixed sizes only when a picture is first requested.
 */
#include "mainwindow/ui/pictures.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <optional>

#include "platform/ui/window_kit.h"

namespace kesta {

namespace {

// The splash card's fill and the lower end of the blank panel's gradient.
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kInk(0x1F, 0x3A, 0x5F);     // deep blue of the product name
const QColor kHeader(0xB0, 0x30, 0x30);  // red header band of the calendar sheet
const QColor kShiftA(0x2E, 0x7D, 0x32);  // shift blocks
const QColor kShiftB(0x15, 0x65, 0xC0);
const QColor kShiftC(0xEF, 0x8F, 0x00);

// Raised bevel around a rectangle, in the manner of the desktop's panels.
void Bevel(QPainter& p, const QRect& r, bool raised)
{
    // Raised puts the light colour on the top and left edges and the dark one on the bottom and
    // right; sunken swaps them.
    const QColor light = raised ? QColor(0xF4, 0xF4, 0xF4) : QColor(0x80, 0x80, 0x80);
    const QColor dark = raised ? QColor(0x80, 0x80, 0x80) : QColor(0xF4, 0xF4, 0xF4);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The calendar mark: a sheet with two rings, a red band and a week grid in
// which a few days carry coloured shift blocks.
void DrawMark(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = box.width();
    const double h = box.height();
    // The corner radius is 6% of the width. The sheet starts 6% down and ends at the box's bottom,
    // so the ring strokes stick out above it.
    const double r = w * 0.06;
    const QRectF sheet(box.left(), box.top() + h * 0.06, w, h * 0.94);

    // Shadow, sheet, band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is drawn first, shifted down-right by 2.5% of the width, so the sheet covers all
    // of it but one edge.
    p.drawRoundedRect(sheet.translated(w * 0.025, w * 0.025), r, r);
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, r, r);
    QPainterPath band;
    // A rounded rectangle over the top 22% gives the band round upper corners, and a plain
    // rectangle from 12% to 22% squares off its lower ones. With a sheet 100 high, these are 0–22
    // and 12–22; simplified merges them into one outline.
    band.addRoundedRect(QRectF(sheet.left(), sheet.top(), w, sheet.height() * 0.22), r, r);
    band.addRect(QRectF(sheet.left(), sheet.top() + sheet.height() * 0.12, w, sheet.height() * 0.10));
    p.setBrush(kHeader);
    p.drawPath(band.simplified());
    // The outline is drawn after the band so it stays visible over it; the pen is never thinner
    // than one pixel.
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), std::max(1.0, w * 0.012)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet, r, r);

    // Rings.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.5, w * 0.035), Qt::SolidLine, Qt::RoundCap));
    // Two rings at 28% and 72% of the width run from the box's top to 16% of its height, crossing
    // the sheet's top edge.
    for (double x : {0.28, 0.72})
        p.drawLine(QPointF(box.left() + w * x, box.top()), QPointF(box.left() + w * x, box.top() + h * 0.16));

    // Week grid: 7 columns, 4 rows.
    const double gx = sheet.left() + w * 0.07;
    // The grid fills the sheet from 30% to 92% of its height, with a 7% margin on each side,
    // because 0.07 + 0.86 leaves 0.07.
    const double gy = sheet.top() + sheet.height() * 0.30;
    const double gw = w * 0.86;
    const double gh = sheet.height() * 0.62;
    const double cw = gw / 7;
    const double ch = gh / 4;
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), std::max(1.0, w * 0.008)));
    // Eight vertical and five horizontal lines bound the seven columns and four rows.
    for (int i = 0; i <= 7; ++i) p.drawLine(QPointF(gx + i * cw, gy), QPointF(gx + i * cw, gy + gh));
    for (int j = 0; j <= 4; ++j) p.drawLine(QPointF(gx, gy + j * ch), QPointF(gx + gw, gy + j * ch));
    p.setPen(Qt::NoPen);
    // Each entry indexes colours: 0 leaves the day empty and 1 to 3 pick a shift colour.
    static const int filled[4][7] = {
        {0, 1, 2, 3, 1, 2, 0}, {0, 2, 3, 1, 2, 3, 0}, {0, 3, 1, 0, 3, 1, 0}, {0, 1, 2, 3, 1, 0, 0}};
    const QColor colours[] = {Qt::transparent, kShiftA, kShiftB, kShiftC};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 7; ++i) {
            const int c = filled[j][i];
            if (c == 0) continue;
            p.setBrush(colours[c]);
            // Each block is inset 15% of a column and 22% of a row. With cw 10 and ch 8, a block
            // starts 1.5 and 1.76 into its cell and measures 7 by 4.48.
            p.drawRoundedRect(QRectF(gx + i * cw + cw * 0.15, gy + j * ch + ch * 0.22, cw * 0.7, ch * 0.56), cw * 0.12,
                              cw * 0.12);
        }
    // This undoes the antialiasing, pen and brush set here, so callers keep their own painter
    // state.
    p.restore();
}

QFont NameFont(double pixels)
{
    // The serif hint and the pixel size set here override what LegacyFont chose.
    QFont f = LegacyFont(QStringLiteral("Times New Roman"), 10, true);
    f.setStyleHint(QFont::Serif);
    // Clamping to 1 keeps fractional heights usable. For example, 0.055 × 16 is 0.88, which
    // truncates to 0 and becomes 1.
    f.setPixelSize(std::max(1, static_cast<int>(pixels)));
    return f;
}

QFont SmallFont(double pixels, bool bold = false)
{
    QFont f = LegacyFont(QStringLiteral("Arial"), 10, bold);
    f.setPixelSize(std::max(1, static_cast<int>(pixels)));
    return f;
}

// A new QPixmap's contents are undefined, so pictures drawn over a background start from a cleared
// one.
QPixmap Transparent(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

}  // namespace

QPixmap SplashBackgroundPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(kGrey);
    QPainter p(&pm);
    // A faint week grid across the whole card.
    p.setPen(QColor(0xB6, 0xB6, 0xB6));
    // A grid line every 24 pixels, starting 12 in.
    for (int x = 12; x < size.width(); x += 24) p.drawLine(x, 0, x, size.height());
    for (int y = 12; y < size.height(); y += 24) p.drawLine(0, y, size.width(), y);
    // The rectangle's right and bottom edges are the last pixels inside the pixmap. Two raised
    // bevels make a two-pixel raised rim, and a sunken one 6 pixels in frames the inner area.
    const QRect all(0, 0, size.width() - 1, size.height() - 1);
    Bevel(p, all, true);
    Bevel(p, all.adjusted(1, 1, -1, -1), true);
    Bevel(p, all.adjusted(6, 6, -6, -6), false);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setFont(SmallFont(11));
    // A 16-pixel text strip whose bottom sits 10 pixels above the card's lower edge.
    p.drawText(QRect(0, size.height() - 26, size.width(), 16), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Morvane Software"));
    return pm;
}

QPixmap BlankPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xD8, 0xD8, 0xD8));
    g.setColorAt(1, kGrey);
    // The gradient covers every pixel, so the pixmap needs no separate fill.
    p.fillRect(pm.rect(), g);
    const QRect all(0, 0, size.width() - 1, size.height() - 1);
    Bevel(p, all, true);
    Bevel(p, all.adjusted(1, 1, -1, -1), true);
    return pm;
}

QPixmap LogoNormalPicture(QSize size)
{
    QPixmap pm = Transparent(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = size.width();
    const double h = size.height();
    const double markW = w * 0.62;
    // The mark takes 62% of the width, centred, and is 92% as tall as it is wide.
    DrawMark(p, QRectF((w - markW) / 2, h * 0.03, markW, markW * 0.92));

    p.setPen(kInk);
    p.setFont(NameFont(h * 0.20));
    // The text stack begins 2% of the height below the mark. At 200 × 300, markW is 124, the mark
    // ends at 123.08, and the name starts at 129.08; the two lines under it start 66 and 87 lower.
    const double nameTop = h * 0.03 + markW * 0.92 + h * 0.02;
    p.drawText(QRectF(0, nameTop, w, h * 0.22), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Kesta"));
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setFont(SmallFont(h * 0.055, true));
    p.drawText(QRectF(0, nameTop + h * 0.22, w, h * 0.07), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("for Windows"));
    p.setFont(SmallFont(h * 0.045));
    p.drawText(QRectF(0, nameTop + h * 0.29, w, h * 0.06), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("rev 4.0"));
    return pm;
}

QPixmap LogoEmbossedPicture(QSize size)
{
    QPixmap pm = Transparent(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    const QRectF name(0, h * 0.05, w, h * 0.58);
    const QRectF line(0, h * 0.66, w, h * 0.22);
    // Each text is drawn three times: a light copy up-left, a dark copy down-right, then the face
    // in mid grey on top, so the edges read as highlight and shadow.
    auto pressed = [&](const QRectF& r, const QFont& f, const QString& text, double depth) {
        p.setFont(f);
        p.setPen(QColor(0xF8, 0xF8, 0xF8));
        p.drawText(r.translated(-depth, -depth), Qt::AlignHCenter | Qt::AlignVCenter, text);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawText(r.translated(depth, depth), Qt::AlignHCenter | Qt::AlignVCenter, text);
        p.setPen(QColor(0xC4, 0xC4, 0xC4));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    // The smaller line uses a shallower offset so its relief stays proportionate.
    pressed(name, NameFont(h * 0.45), QStringLiteral("Kesta"), 1.5);
    pressed(line, SmallFont(h * 0.12, true), QStringLiteral("for Windows rev 4.0"), 0.8);
    return pm;
}

QPixmap ProductPicture(QSize size)
{
    QPixmap pm = Transparent(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double h = size.height();
    const double w = size.width();
    // Here the mark is sized by the height, and the name starts 10 pixels to its right.
    const double markW = h * 0.9;
    DrawMark(p, QRectF(2, h * 0.03, markW, markW * 0.95));
    // The product name, underlined by an arrow that points into the month.
    const double textLeft = markW + 10;
    p.setPen(kInk);
    p.setFont(NameFont(h * 0.55));
    p.drawText(QRectF(textLeft, 0, w - textLeft, h * 0.72), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kesta"));
    p.setPen(QPen(kHeader, 2.5, Qt::SolidLine, Qt::RoundCap));
    const double y = h * 0.82;
    // The arrow's shaft ends 6 pixels from the right edge, where two 7-by-5 strokes form its head.
    const double x1 = w - 6;
    p.drawLine(QPointF(textLeft + 2, y), QPointF(x1, y));
    p.drawLine(QPointF(x1, y), QPointF(x1 - 7, y - 5));
    p.drawLine(QPointF(x1, y), QPointF(x1 - 7, y + 5));
    return pm;
}

namespace {

// The sizes the engine renders and reports as available.
constexpr int kIconSizes[] = {16, 32, 48, 64};

// The program's icon, drawn the first time anything asks for a picture of
// it: a start without a screen (an unattended run, offscreen) never does, and
// a window manager asks once per window.
class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every request goes to the icon Drawn builds, so the first request of any kind triggers
        // the drawing.
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The scale goes to QIcon's device-pixel-ratio overload of pixmap.
        return Drawn().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int s : kIconSizes) sizes << QSize(s, s);
        return sizes;
    }
    // The copy carries drawn_, so a clone made after drawing reuses the pictures instead of
    // drawing them again.
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("KestaProgramIcon"); }

private:
    const QIcon& Drawn()
    {
        // An empty drawn_ means nothing has been drawn yet; it is filled once and then reused.
        if (!drawn_) {
            drawn_.emplace();
            for (int s : kIconSizes) {
                QPixmap pm = Transparent(QSize(s, s));
                QPainter p(&pm);
                DrawMark(p, QRectF(s * 0.04, s * 0.02, s * 0.92, s * 0.92));
                // Painting is finished before the pixmap is handed to the icon.
                p.end();
                drawn_->addPixmap(pm);
            }
        }
        return *drawn_;
    }

    std::optional<QIcon> drawn_;
};

}  // namespace

QIcon ProgramIcon()
{
    // The QIcon takes ownership of the engine.
    return QIcon(new ProgramIconEngine);
}

QPixmap AddressCardPicture(QSize size)
{
    QPixmap pm = Transparent(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    const QRectF card(w * 0.08, h * 0.18, w * 0.84, h * 0.64);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 1.5, 1.5);
    // A head and shoulders on the left, two lines of text on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(kShiftB);
    // A unit is a fifth of the card's height. The head is a circle of 0.75 unit radius, and the
    // shoulders are the upper half of an ellipse, because drawPie measures angles in sixteenths of
    // a degree.
    const double unit = card.height() / 5;
    p.drawEllipse(QPointF(card.left() + unit * 1.4, card.top() + unit * 1.7), unit * 0.75, unit * 0.75);
    p.drawPie(QRectF(card.left() + unit * 0.3, card.top() + unit * 2.7, unit * 2.2, unit * 2.6), 0, 180 * 16);
    // The two text lines differ only in where they end, the second stopping 0.6 unit shorter.
    p.setPen(QPen(kInk, std::max(1.0, unit * 0.5)));
    p.drawLine(QPointF(card.left() + unit * 2.9, card.top() + unit * 1.7),
               QPointF(card.right() - unit * 0.6, card.top() + unit * 1.7));
    p.drawLine(QPointF(card.left() + unit * 2.9, card.top() + unit * 3.3),
               QPointF(card.right() - unit * 1.2, card.top() + unit * 3.3));
    p.end();
    return pm;
}

}  // namespace kesta
