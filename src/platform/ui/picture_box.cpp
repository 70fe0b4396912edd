/*
 * Keeps a widget's place in twips beside Qt's whole pixels, and draws lines and circles into an
 * off-screen image that paintEvent copies to the screen. Twips and pointer live in dynamic
 * properties, so the free functions work on a plain QWidget. Line and Circle build a DrawOp in
 * twips; Draw records it, converts it to pixels, drops what cannot show and paints the rest. Cls,
 * Draw, paintEvent and Picture call FitImage before touching the image, so it has the widget's
 * present size. Mouse events go the other way, from pixels to twips, and leave as signals.
 */
#include "platform/ui/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr const char* kLeft = "twipsLeft";
constexpr const char* kTop = "twipsTop";
constexpr const char* kWidth = "twipsWidth";
constexpr const char* kHeight = "twipsHeight";
constexpr const char* kPointer = "mousePointer";

// Rounds to the nearest pixel: 100 twips / 15 is 6.67, so 7.
int Pixels(double twips) {
  const double px = std::nearbyint(twips / kTwipsPerPixel);
  // Qt keeps geometry in int; anything beyond that is far off screen anyway.
  return static_cast<int>(std::clamp(px, -1.0e9, 1.0e9));
}

// The stored value wins because pixels lose the fraction: 100 twips sits at pixel 7, which would
// read back as 105.
double Stored(const QWidget& w, const char* name, int pixels) {
  const QVariant v = w.property(name);
  return v.isValid() ? v.toDouble() : double(pixels) * kTwipsPerPixel;
}

// Reads both properties, so the caller stores its new one first; an axis never stored keeps its
// present pixel.
void Move(QWidget& w) {
  w.move(Pixels(TwipsLeft(w)), Pixels(TwipsTop(w)));
}

int Buttons(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= kLeftButton;
  if (buttons & Qt::RightButton) code |= kRightButton;
  if (buttons & Qt::MiddleButton) code |= kMiddleButton;
  return code;
}

int Shift(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers & Qt::ShiftModifier) code |= kShiftMask;
  if (modifiers & Qt::ControlModifier) code |= kCtrlMask;
  if (modifiers & Qt::AltModifier) code |= kAltMask;
  return code;
}

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool Clip(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
          double bottom) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // An infinite or NaN coordinate makes its difference infinite or NaN, so these two tests cover
  // all four.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0;
  double t1 = 1;
  // Sides in the order left, right, top, bottom. Where p is negative the segment enters across
  // that side and raises t0; where positive it leaves and lowers t1. For x from -10 to 30 against
  // 0 to 20, t0 is 10/40 = 0.25 and t1 is 30/40 = 0.75, giving x 0 to 20.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: wholly outside it, or not limited by it. Either way there is nothing
    // to divide by.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double sx = x1;
  const double sy = y1;
  x1 = sx + t0 * dx;
  y1 = sy + t0 * dy;
  x2 = sx + t1 * dx;
  y2 = sy + t1 * dy;
  return true;
}

// Pixels.
constexpr double kLargestRadius = 1.0e5;

}  // namespace

// The properties go first, since setGeometry can run move and resize handlers at once, and these
// may read the twips. A negative size is stored as given while the widget gets 0 pixels.
void PlaceTwips(QWidget& widget, double left, double top, double width, double height) {
  widget.setProperty(kLeft, left);
  widget.setProperty(kTop, top);
  widget.setProperty(kWidth, width);
  widget.setProperty(kHeight, height);
  widget.setGeometry(Pixels(left), Pixels(top), std::max(0, Pixels(width)), std::max(0, Pixels(height)));
}

void SetTwipsLeft(QWidget& widget, double left) {
  widget.setProperty(kLeft, left);
  Move(widget);
}

void SetTwipsTop(QWidget& widget, double top) {
  widget.setProperty(kTop, top);
  Move(widget);
}

double TwipsLeft(const QWidget& widget) { return Stored(widget, kLeft, widget.x()); }
double TwipsTop(const QWidget& widget) { return Stored(widget, kTop, widget.y()); }
double TwipsWidth(const QWidget& widget) { return Stored(widget, kWidth, widget.width()); }
double TwipsHeight(const QWidget& widget) { return Stored(widget, kHeight, widget.height()); }

void SetMousePointer(QWidget& widget, MousePointer pointer) {
  // Kept beside the cursor: a window keeps a cursor of its own even once it is unset.
  widget.setProperty(kPointer, static_cast<int>(pointer));
  switch (pointer) {
    case MousePointer::Default: widget.unsetCursor(); break;
    case MousePointer::Arrow: widget.setCursor(Qt::ArrowCursor); break;
    case MousePointer::Crosshair: widget.setCursor(Qt::CrossCursor); break;
    case MousePointer::IBeam: widget.setCursor(Qt::IBeamCursor); break;
    case MousePointer::Hourglass: widget.setCursor(Qt::WaitCursor); break;
  }
}

MousePointer GetMousePointer(const QWidget& widget) {
  const QVariant v = widget.property(kPointer);
  return v.isValid() ? static_cast<MousePointer>(v.toInt()) : MousePointer::Default;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
  // Paints every pixel itself, so a redraw of the surface never repaints the window under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // At least 1 by 1, as QPainter cannot paint on an empty image.
  image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image_.fill(back_color_);
}

void PictureBox::Cls() {
  drawn_.clear();
  FitImage();
  image_.fill(back_color_);
  update();
}

void PictureBox::SetDrawWidth(int pixels) { draw_width_ = std::max(1, pixels); }

void PictureBox::SetBackColor(const QColor& color) {
  // Set before Cls, which fills with it; a new background also wipes the drawing and its record.
  back_color_ = color;
  Cls();
}

void PictureBox::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, fore_color_); }

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& color) {
  Draw({DrawOp::Kind::Line, x1, y1, x2, y2, 0, color, draw_width_});
}

void PictureBox::Circle(double x, double y, double radius) { Circle(x, y, radius, fore_color_); }

void PictureBox::Circle(double x, double y, double radius, const QColor& color) {
  Draw({DrawOp::Kind::Circle, x, y, 0, 0, radius, color, draw_width_});
}

void PictureBox::Draw(const DrawOp& op) {
  // Recorded before any test, so Drawn also lists calls that show nothing.
  drawn_.push_back(op);
  FitImage();
  const double px = kTwipsPerPixel;
  // Room for the pen beyond the edges, so what is cut off lies outside the picture.
  const double margin = op.width + 2.0;
  const double right = image_.width() + margin;
  const double bottom = image_.height() + margin;

  QPainter painter(&image_);
  QPen pen(op.color);
  pen.setWidth(op.width);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  if (op.kind == DrawOp::Kind::Line) {
    double x1 = op.x1 / px, y1 = op.y1 / px, x2 = op.x2 / px, y2 = op.y2 / px;
    if (!Clip(x1, y1, x2, y2, -margin, -margin, right, bottom)) return;
    // Level and upright lines stay crisp; slanted ones are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, x1 != x2 && y1 != y2);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  } else {
    const double cx = op.x1 / px, cy = op.y1 / px, r = std::fabs(op.r / px);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    // A circle wholly beside the picture, or one enclosing it without touching it, shows nothing.
    if (cx + r < -margin || cx - r > right || cy + r < -margin || cy - r > bottom) return;
    // Reach to the farthest corner of the widened picture. For 100 by 100 pixels, pen width 1 and
    // centre (50, 50), both are 53, so a radius above about 75 passes outside it all.
    const double far_x = std::max(std::fabs(cx + margin), std::fabs(right - cx));
    const double far_y = std::max(std::fabs(cy + margin), std::fabs(bottom - cy));
    if (r > std::hypot(far_x, far_y)) return;
    // What a wider circle shows of itself is a near-straight arc; it is left out.
    if (r > kLargestRadius) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawEllipse(QPointF(cx, cy), r, r);
  }
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  FitImage();
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  FitImage();
  QWidget::resizeEvent(event);
}

// Copies the old pixels to the top-left corner rather than replaying drawn_: new room gets the
// background, and what a smaller size cut off stays lost on growing again.
void PictureBox::FitImage() const {
  // A hidden widget hears of its new size only when shown; the picture follows it at once.
  const QSize size(std::max(1, width()), std::max(1, height()));
  if (image_.size() == size) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(back_color_);
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = grown;
}

// The reference is to the live image, so later drawing changes what the caller sees.
const QImage& PictureBox::Picture() const {
  FitImage();
  return image_;
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position() * kTwipsPerPixel;
  // The one button just pressed; pixel (10, 4) goes out as 150, 60.
  emit MouseDown(Buttons(event->button()), Shift(event->modifiers()), float(p.x()), float(p.y()));
  event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position() * kTwipsPerPixel;
  // All buttons held during the move: left and right together give 3, none gives 0.
  emit MouseMove(Buttons(event->buttons()), Shift(event->modifiers()), float(p.x()), float(p.y()));
  event->accept();
}

}  // namespace platform
