#include "platform/ui/gslider.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>
#include <cmath>

namespace platform {

GSlider::GSlider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
  auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
  layout->setContentsMargins(0, 0, 0, 0);
  caption_ = new QLabel(this);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->hide();
  // A vertical slider reads upwards, largest value at the top, as QSlider does by itself.
  slider_ = new QSlider(orientation, this);
  slider_->setTickPosition(orientation == Qt::Vertical ? QSlider::TicksRight : QSlider::TicksBelow);
  layout->addWidget(caption_);
  layout->addWidget(slider_, 1, Qt::AlignHCenter);
  connect(slider_, &QSlider::sliderMoved, this, [this] {
    if (!setting_) emit Scroll();
  });
  // Every step of a drag changes the value, so Change comes with each of them; a release
  // changes nothing more.
  connect(slider_, &QSlider::valueChanged, this, [this] {
    if (!setting_) emit Change();
  });
}

void GSlider::SetCaption(const QString& caption) {
  caption_->setText(caption);
  caption_->setVisible(!caption.isEmpty());
}

QString GSlider::Caption() const { return caption_->text(); }

void GSlider::SetRange(int minimum, int maximum) {
  setting_ = true;
  slider_->setRange(minimum, maximum);
  setting_ = false;
}

int GSlider::Min() const { return slider_->minimum(); }
int GSlider::Max() const { return slider_->maximum(); }

void GSlider::SetValue(double value) {
  setting_ = true;
  const double clamped = std::isfinite(value) ? value : slider_->minimum();
  slider_->setValue(static_cast<int>(std::lround(std::fmax(slider_->minimum(), std::fmin(slider_->maximum(), clamped)))));
  setting_ = false;
}

double GSlider::Value() const { return slider_->value(); }

void GSlider::SetStep(int single, int page) {
  slider_->setSingleStep(single);
  slider_->setPageStep(page);
  slider_->setTickInterval(page);
}

}  // namespace platform
