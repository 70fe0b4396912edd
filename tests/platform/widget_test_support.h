#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace widget_test {

// Delivers a mouse event straight to the widget, as the window system would.
inline void Mouse(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(pos), w.mapToGlobal(QPointF(pos)),
                    type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &event);
}

inline void Press(QWidget& w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, pos, b);
}
inline void Move(QWidget& w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseMove, pos, b);
}
inline void Release(QWidget& w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonRelease, pos, b);
}

// Counts the paint events a widget and the widgets inside it receive.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& w) {
    w.installEventFilter(this);
    for (QWidget* child : w.findChildren<QWidget*>()) child->installEventFilter(this);
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The region a widget is asked to paint, in its own coordinates.
class PaintRegions : public QObject {
 public:
  explicit PaintRegions(QWidget& w) { w.installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// Lets pending updates turn into paint events.
inline void Flush() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline int CountColor(const QImage& image, QColor color, QRect area = {}) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  if (area.isNull()) area = img.rect();
  area &= img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (QColor(img.pixel(x, y)).rgb() == color.rgb()) ++n;
  return n;
}

}  // namespace widget_test
