/*
 * Draws a square, transparent pixmap of a chip package in which every measure is a fraction of the
 * side, so the picture scales as a whole. The order of drawing is the stacking order: pins first,
 * then the body, then the dot and the thermometer, which the body would cover if it came later.
 */
#include "wizard/chip_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace qmt {

QPixmap ChipPicture(int side) {
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  const double s = side;
  const double body = s * 0.6;
  const double left = (s - body) / 2;
  const int pins = 5;
  const double pitch = body / pins;
  const double pin_len = s * 0.12;
  const double pin_w = pitch * 0.45;

  // Pins on all four sides.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(190, 190, 200));
  for (int i = 0; i < pins; ++i) {
    // Centres pin i in its slot. With side 100 the body spans 20 to 80, the pitch is 12, and pin 0
    // runs from 23.3 to 28.7.
    const double at = left + pitch * (i + 0.5) - pin_w / 2;
    p.drawRect(QRectF(at, left - pin_len, pin_w, pin_len));
    p.drawRect(QRectF(at, left + body, pin_w, pin_len));
    p.drawRect(QRectF(left - pin_len, at, pin_len, pin_w));
    p.drawRect(QRectF(left + body, at, pin_len, pin_w));
  }

  // Package with its pin-1 dot and a small thermometer mark.
  p.setBrush(QColor(40, 44, 52));
  p.drawRoundedRect(QRectF(left, left, body, body), s * 0.03, s * 0.03);
  p.setBrush(QColor(120, 124, 132));
  p.drawEllipse(QPointF(left + body * 0.15, left + body * 0.15), body * 0.05, body * 0.05);

  const QPointF bulb(s / 2, left + body * 0.68);
  p.setBrush(QColor(220, 40, 40));
  p.drawRoundedRect(QRectF(s / 2 - body * 0.05, left + body * 0.22, body * 0.1, body * 0.45),
                    body * 0.05, body * 0.05);
  p.drawEllipse(bulb, body * 0.12, body * 0.12);
  return picture;
}

}  // namespace qmt
