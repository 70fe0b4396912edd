#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A two-state indicator lamp: green when off (OK), red when on (alert). Repaints only when
// its value changes.
class IndicatorLamp : public QWidget {
  Q_OBJECT

 public:
  explicit IndicatorLamp(QWidget* parent = nullptr);
  void SetValue(bool on);
  bool Value() const { return on_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool on_ = false;
};

// A filled circle of a settable colour (the board status lamp).
class Shape : public QWidget {
  Q_OBJECT

 public:
  explicit Shape(QWidget* parent = nullptr);
  void SetFillColor(QColor color);
  QColor FillColor() const { return color_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_ = Qt::red;
};

}  // namespace platform
