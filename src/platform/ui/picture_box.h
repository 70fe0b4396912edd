#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/ui/twips.h"

namespace platform {

// A widget's place in twips. The exact twips are kept with the widget, so moving a control by a
// part of a pixel and reading it back gives the twips it was given; the widget itself sits at
// the nearest pixel. A widget never placed this way reads as its pixels times 15.
void PlaceTwips(QWidget& widget, double left, double top, double width, double height);
void SetTwipsLeft(QWidget& widget, double left);
void SetTwipsTop(QWidget& widget, double top);
double TwipsLeft(const QWidget& widget);
double TwipsTop(const QWidget& widget);
double TwipsWidth(const QWidget& widget);
double TwipsHeight(const QWidget& widget);

// The mouse pointer of a window or control, set and read back.
enum class MousePointer { Default, Arrow, Crosshair, IBeam, Hourglass };
void SetMousePointer(QWidget& widget, MousePointer pointer);
MousePointer GetMousePointer(const QWidget& widget);

// Mouse buttons and shift keys as the handlers get them: left 1, right 2, middle 4; shift 1,
// ctrl 2, alt 4.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// One drawing call on a picture box, in twips, as it was made.
struct DrawOp {
  enum class Kind { Line, Circle };
  Kind kind = Kind::Line;
  // A line from (x1, y1) to (x2, y2); a circle centred on (x1, y1) with radius r.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
  QColor color;
  int width = 1;
};

// A drawing surface: cleared to its background and drawn on with lines and circles, in twips
// from its top-left corner, at a settable line width in pixels. It keeps its picture between
// repaints. Mouse presses and moves (moves with or without a button held) are reported in twips.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  void Cls();
  void SetDrawWidth(int pixels);
  int DrawWidth() const { return draw_width_; }
  void SetForeColor(const QColor& color) { fore_color_ = color; }
  QColor ForeColor() const { return fore_color_; }
  void SetBackColor(const QColor& color);
  QColor BackColor() const { return back_color_; }

  // In the foreground colour, or in the one given. Coordinates far outside the surface, or not
  // numbers at all, draw what can be seen of them, or nothing.
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, const QColor& color);
  void Circle(double x, double y, double radius);
  void Circle(double x, double y, double radius, const QColor& color);

  // The drawing area's size in twips.
  double ScaleWidth() const { return width() * kTwipsPerPixel; }
  double ScaleHeight() const { return height() * kTwipsPerPixel; }

  void SetPointer(MousePointer pointer) { SetMousePointer(*this, pointer); }
  MousePointer Pointer() const { return GetMousePointer(*this); }

  // What has been drawn since the last Cls, in order.
  const std::vector<DrawOp>& Drawn() const { return drawn_; }
  // The picture as it stands.
  const QImage& Picture() const;

 signals:
  void MouseDown(int button, int shift, float x, float y);
  void MouseMove(int button, int shift, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Draw(const DrawOp& op);
  void FitImage() const;

  mutable QImage image_;
  std::vector<DrawOp> drawn_;
  int draw_width_ = 1;
  QColor fore_color_{0, 0, 0};
  QColor back_color_{255, 255, 255};
};

}  // namespace platform
