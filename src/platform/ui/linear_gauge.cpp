#include "platform/ui/linear_gauge.h"

#include <QPainter>

namespace platform {

LinearGauge::LinearGauge(QWidget* parent) : QWidget(parent) {}

void LinearGauge::SetScale(double minimum, double maximum) {
  scale_min_ = minimum;
  scale_max_ = maximum;
  update();
}

void LinearGauge::SetNeedleValue(float value) {
  needle_ = value;
  update();
}

void LinearGauge::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void LinearGauge::SetItemIndex(int16_t index) { item_index_ = index; }

void LinearGauge::SetPointerValue(double value) {
  if (item_index_ >= 0 && item_index_ < kItems) pointers_[static_cast<size_t>(item_index_)].value = value;
  update();
}

double LinearGauge::PointerValue() const {
  if (item_index_ < 0 || item_index_ >= kItems) return 0;
  return pointers_[static_cast<size_t>(item_index_)].value;
}

void LinearGauge::SetBandStart(float value) {
  if (item_index_ >= 0 && item_index_ < kItems) bands_[static_cast<size_t>(item_index_)].start = value;
  update();
}

void LinearGauge::SetBandEnd(float value) {
  if (item_index_ >= 0 && item_index_ < kItems) bands_[static_cast<size_t>(item_index_)].end = value;
  update();
}

float LinearGauge::BandStart() const {
  if (item_index_ < 0 || item_index_ >= kItems) return 0;
  return bands_[static_cast<size_t>(item_index_)].start;
}

float LinearGauge::BandEnd() const {
  if (item_index_ < 0 || item_index_ >= kItems) return 0;
  return bands_[static_cast<size_t>(item_index_)].end;
}

void LinearGauge::SetPointerInUse(int item, bool in_use, QColor color) {
  pointers_.at(static_cast<size_t>(item)).in_use = in_use;
  pointers_.at(static_cast<size_t>(item)).color = color;
}

void LinearGauge::SetBandInUse(int item, bool in_use, QColor color) {
  bands_.at(static_cast<size_t>(item)).in_use = in_use;
  bands_.at(static_cast<size_t>(item)).color = color;
}

void LinearGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawText(rect(), Qt::AlignCenter, caption_);
}

void LinearGauge::mousePressEvent(QMouseEvent*) {}
void LinearGauge::mouseMoveEvent(QMouseEvent*) {}
void LinearGauge::mouseReleaseEvent(QMouseEvent*) {}

}  // namespace platform
