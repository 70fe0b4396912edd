#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

// Spin buttons bound to a text box. A step reads the box's leading number, moves it by the
// increment and keeps it within the range, then sets the box's text, which runs the box's own
// change handler. Typing in the box is not limited by the range.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  void SetBuddy(QLineEdit* buddy);
  QLineEdit* Buddy() const { return buddy_; }
  void SetRange(int minimum, int maximum);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetIncrement(int increment) { increment_ = increment; }
  int Increment() const { return increment_; }

  void StepUp();
  void StepDown();

 signals:
  // After a step has set the box's text.
  void Changed();

 private:
  void Step(int direction);

  QLineEdit* buddy_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
};

}  // namespace platform
