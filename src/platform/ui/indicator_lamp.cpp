#include "platform/ui/indicator_lamp.h"

#include <QPainter>

namespace platform {

IndicatorLamp::IndicatorLamp(QWidget* parent) : QWidget(parent) {}

void IndicatorLamp::SetValue(bool on) {
  if (on == on_) return;
  on_ = on;
  update();
}

QSize IndicatorLamp::sizeHint() const { return {16, 16}; }

void IndicatorLamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setBrush(on_ ? Qt::red : Qt::green);
  p.drawEllipse(rect().adjusted(1, 1, -1, -1));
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
  p.setBrush(color_);
  p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

}  // namespace platform
