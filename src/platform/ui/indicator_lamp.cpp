/*
 * Paints round status lamps with antialiasing. The setters store a new state and ask for a repaint
 * only when it differs from the old one, and the paint handlers work out the circle afresh from
 * the widget's current size.
 */
#include "platform/ui/indicator_lamp.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace platform {
namespace {

// A round lamp centred in the widget, lit from the upper left.
void PaintLamp(QWidget& widget, QColor color) {
  // The circle keeps a pixel free on each side: at 16 by 16 the side is 14 and the circle's box
  // starts at (1, 1). A widget of two pixels or less in either direction draws nothing.
  QPainter p(&widget);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(widget.width(), widget.height()) - 2;
  if (side <= 0) return;
  const QRectF r((widget.width() - side) / 2.0, (widget.height() - side) / 2.0, side, side);
  QRadialGradient glow(r.center() - QPointF(side / 5.0, side / 5.0), side * 0.75);
  glow.setColorAt(0, color.lighter(165));
  glow.setColorAt(0.55, color);
  glow.setColorAt(1, color.darker(135));
  p.setPen(QPen(color.darker(220), 1));
  p.setBrush(glow);
  // Pulled in by half the width of the one-pixel outline, so that the stroke stays inside the box.
  p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace

IndicatorLamp::IndicatorLamp(QWidget* parent) : QWidget(parent) {}

void IndicatorLamp::SetValue(bool on) {
  if (on == on_) return;
  on_ = on;
  update();
}

QSize IndicatorLamp::sizeHint() const { return {16, 16}; }

void IndicatorLamp::paintEvent(QPaintEvent*) {
  PaintLamp(*this, on_ ? QColor(225, 30, 30) : QColor(20, 185, 40));
}

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::SetFillColor(QColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}

QSize Shape::sizeHint() const { return {14, 14}; }

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height()) - 2;
  if (side <= 0) return;
  const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  p.setPen(QPen(color_.darker(200), 1));
  p.setBrush(color_);
  p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace platform
