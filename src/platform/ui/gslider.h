#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace platform {

// A slider with a caption, a value and a range. Change is raised each time the user changes
// the value (every step of a drag, a click or a key); Scroll as well while it is dragged.
// Setting the value from code raises neither, so loading a dialog never writes back what it
// just read.
class GSlider : public QWidget {
  Q_OBJECT

 public:
  explicit GSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  QString Caption() const;
  void SetRange(int minimum, int maximum);
  int Min() const;
  int Max() const;
  // Kept within the range.
  void SetValue(double value);
  double Value() const;
  void SetStep(int single, int page);

  QSlider* slider() const { return slider_; }

 signals:
  void Change();
  void Scroll();

 private:
  QLabel* caption_ = nullptr;
  QSlider* slider_ = nullptr;
  bool setting_ = false;
};

}  // namespace platform
