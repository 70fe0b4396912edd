/*
 * Steps the number in a text box up or down from two small arrow buttons. Both clicks end in Step,
 * which takes its starting value from the box each time, so no separate copy of the number can
 * drift from what was typed.
 */
#include "platform/ui/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/convert.h"

namespace platform {

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // Holding a button down repeats its clicked signal, so stepping goes on.
    b->setAutoRepeat(true);
    b->setFixedSize(18, 12);
    // Keeps the keyboard focus where it was, for instance in the box, when an arrow is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepUp(); });
  connect(down_, &QToolButton::clicked, this, [this] { StepDown(); });
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The box is not owned and must outlive its use here.
void UpDown::SetBuddy(QLineEdit* buddy) { buddy_ = buddy; }

void UpDown::SetRange(int minimum, int maximum) {
  // Bounds given in reverse are put in order, because std::clamp in Step requires low <= high. The
  // box's text stays as it is until the next step.
  min_ = std::min(minimum, maximum);
  max_ = std::max(minimum, maximum);
}

void UpDown::StepUp() { Step(+1); }
void UpDown::StepDown() { Step(-1); }

void UpDown::Step(int direction) {
  if (buddy_ == nullptr) return;
  const double typed = LeadingNumber(buddy_->text().toStdString());
  // A typed number outside the range steps from the nearest end of the range.
  const double current = std::clamp(std::isfinite(typed) ? typed : 0.0, double(min_), double(max_));
  // Computed in double, so a large increment cannot overflow an int before the clamp. With range 0
  // to 100 and increment 10, 95 steps up to 100.
  const double next = std::clamp(std::nearbyint(current) + direction * increment_, double(min_), double(max_));
  const QString text = QString::number(static_cast<long long>(next));
  // At a limit the text may already match; the box is then left alone, yet Changed is still
  // emitted.
  if (buddy_->text() != text) buddy_->setText(text);
  emit Changed();
}

}  // namespace platform
