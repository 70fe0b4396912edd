/*
 * Draws the gauge and lets the user drag its pointers. Values pass through Along to become pixels,
 * and mouse positions come back through ValueAt; both rely on one cached pixel layout. Ticks and
 * numbers are kept in a second cache, an image that paintEvent lays over the track before it draws
 * the pointers. A press chooses the candidate pointers, moves write their values through DragTo,
 * and a release reports the change. SetItemIndex has to come before the pointer and band accesses
 * that depend on the selected item.
 */
#include "platform/ui/linear_gauge.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/ui/scale_steps.h"
#include "platform/user_interface.h"

namespace platform {
namespace {

// Pixels within which a press along the scale grabs a pointer.
constexpr double kGrabDistance = 12;

bool ValidItem(int16_t index) { return index >= 0 && index < LinearGauge::kItems; }

// Tick distances in scale units, not pixels.
struct Ticks {
  double major = 1;
  double minor = 0;  // 0: no minor ticks
};

// least_gap is the room in pixels a major tick needs. Example: a range of 100 on 200 pixels with a
// major step of 20 puts major ticks 40 pixels apart; fifths would be 8 pixels apart, so the minor
// step becomes 4. At 22 pixels apart, fifths are too tight (4.4) and quarters (5.5) are taken.
Ticks ScaleTicks(double range, double pixels, double least_gap) {
  Ticks t;
  // Written as negations so that a NaN is caught too. The major step stays 1, so callers can
  // divide by it.
  if (!(range > 0) || !(pixels > 0)) return t;
  t.major = NiceStep(range * least_gap / pixels);
  const double per_major = t.major / range * pixels;
  for (double parts : {5.0, 4.0, 2.0}) {
    // 1, 2, 5 steps split into fifths, halves or quarters that stay round.
    if (per_major / parts >= 5) {
      t.minor = t.major / parts;
      break;
    }
  }
  return t;
}

}  // namespace

LinearGauge::LinearGauge(QWidget* parent) : QWidget(parent) {}

QSize LinearGauge::sizeHint() const { return {110, 240}; }
QSize LinearGauge::minimumSizeHint() const { return {60, 80}; }

void LinearGauge::SetScale(double minimum, double maximum) {
  if (minimum == scale_min_ && maximum == scale_max_) return;
  scale_min_ = minimum;
  scale_max_ = maximum;
  Invalidate();
}

// Layout and scale image both depend on the font and the scale ends, so they are dropped together.
// Changing only one flag would leave numbers drawn at positions that no longer match the pointers.
void LinearGauge::Invalidate() {
  layout_valid_ = false;
  scale_valid_ = false;
  update();
}

// The new value is stored even when nothing is repainted. Example: a move from pixel 120.0 to
// 119.6 rounds to 120 both times and asks for no paint.
void LinearGauge::SetNeedleValue(float value) {
  const double v = value;
  if (v == needle_) return;
  const Layout& l = CurrentLayout();
  // The old position must be taken before needle_ is overwritten, because the repaint has to cover
  // both the old and the new edge.
  const double from = Along(l, needle_), to = Along(l, v);
  needle_ = v;
  // The reading is drawn inside the track alone, between where it stood and where it stands.
  if (std::lround(from) != std::lround(to))
    update(Span(l, from, to, l.track, l.track + l.track_width).adjusted(-2, -2, 2, 2));
}

void LinearGauge::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update(CurrentLayout().caption);
}

// An index out of range is kept, not refused: the setters for the selected item then do nothing
// and the getters return 0.
void LinearGauge::SetItemIndex(int16_t index) { item_index_ = index; }

// The repaint covers the whole widget, since marker and cross line both move. The caches stay
// valid because neither holds pointers.
void LinearGauge::SetPointerValue(double value) {
  if (!ValidItem(item_index_)) return;
  pointers_[static_cast<size_t>(item_index_)].value = value;
  update();
}

double LinearGauge::PointerValue() const {
  if (!ValidItem(item_index_)) return 0;
  return pointers_[static_cast<size_t>(item_index_)].value;
}

void LinearGauge::SetBandStart(float value) {
  if (!ValidItem(item_index_)) return;
  bands_[static_cast<size_t>(item_index_)].start = value;
  update();
}

void LinearGauge::SetBandEnd(float value) {
  if (!ValidItem(item_index_)) return;
  bands_[static_cast<size_t>(item_index_)].end = value;
  update();
}

float LinearGauge::BandStart() const {
  if (!ValidItem(item_index_)) return 0;
  return bands_[static_cast<size_t>(item_index_)].start;
}

float LinearGauge::BandEnd() const {
  if (!ValidItem(item_index_)) return 0;
  return bands_[static_cast<size_t>(item_index_)].end;
}

void LinearGauge::SetPointerInUse(int item, bool in_use, QColor color) {
  if (item < 0 || item >= kItems) return;
  Pointer& p = pointers_[static_cast<size_t>(item)];
  p.in_use = in_use;
  p.color = color;
  // Ends a drag of a pointer that is taken out of use; the moves and the release that follow are
  // then ignored.
  if (!in_use && dragging_ == item) dragging_ = -1;
  update();
}

void LinearGauge::SetBandInUse(int item, bool in_use, QColor color) {
  if (item < 0 || item >= kItems) return;
  Band& b = bands_[static_cast<size_t>(item)];
  b.in_use = in_use;
  b.color = color;
  update();
}

QPoint LinearGauge::PointerMarker(int item) const {
  if (item < 0 || item >= kItems) return {};
  const Layout& l = CurrentLayout();
  const int a = static_cast<int>(std::lround(Along(l, pointers_[static_cast<size_t>(item)].value)));
  return l.vertical ? QPoint(l.marker + kMarker / 2, a) : QPoint(a, l.marker + kMarker / 2);
}

const LinearGauge::Layout& LinearGauge::CurrentLayout() const {
  // The size is compared as well as the flag, because Qt holds back resize events while a widget
  // is hidden, and the setters may ask for the layout before one arrives.
  if (!layout_valid_ || layout_size_ != size()) {
    layout_ = ComputeLayout();
    layout_size_ = size();
    layout_valid_ = true;
  }
  return layout_;
}

void LinearGauge::resizeEvent(QResizeEvent*) {
  layout_valid_ = false;
  scale_valid_ = false;
}

// A palette change counts as well, because the text colour is baked into the scale image.
void LinearGauge::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) Invalidate();
  QWidget::changeEvent(event);
}

// Across the scale, the vertical form runs numbers, ticks, band, track, marker from left to right;
// the horizontal form runs the other way round from top to bottom. A square widget counts as
// vertical.
LinearGauge::Layout LinearGauge::ComputeLayout() const {
  Layout l;
  const int w = std::max(0, width());
  const int h = std::max(0, height());
  l.vertical = h >= w;
  const QFontMetrics fm(font());
  l.caption = QRect(0, 2, w, QFontMetrics(CaptionFont()).height() + 4);
  const int text_h = fm.height();
  const int track = std::clamp((l.vertical ? w : h) / 7, 10, 18);
  l.track_width = track;

  if (l.vertical) {
    // Half a text height is left free at both ends for the numbers centred on the end ticks. In a
    // widget that is too low, the max makes both ends meet instead of crossing.
    l.along_high = l.caption.bottom() + 2 + text_h / 2 + 2;
    l.along_low = std::max(l.along_high, h - 1 - text_h / 2 - 2);
    const Ticks t = ScaleTicks(std::abs(scale_max_ - scale_min_), l.along_low - l.along_high,
                               text_h * 1.6);
    const int number_w = std::max(fm.horizontalAdvance(ScaleNumber(scale_min_, t.major)),
                                  fm.horizontalAdvance(ScaleNumber(scale_max_, t.major))) + 2;
    // Example: 110 pixels wide gives a track of 15; with numbers 26 wide the group is 68, so x0 is
    // 21, the numbers end at 47, ticks start at 50, the band at 57, the track at 62 and the marker
    // at 79.
    const int group = number_w + 3 + kTick + 1 + kBandWidth + track + 2 + kMarker;
    const int x0 = std::max(2, (w - group) / 2);
    l.numbers = x0 + number_w;
    l.ticks = l.numbers + 3;
    l.band = l.ticks + kTick + 1;
    l.track = l.band + kBandWidth;
    l.marker = l.track + track + 2;
  } else {
    // The tick step cannot be used here: it depends on the length of the scale, which is only
    // known once this width is.
    const int number_w = std::max(fm.horizontalAdvance(ScaleNumber(scale_min_, 1)),
                                  fm.horizontalAdvance(ScaleNumber(scale_max_, 1)));
    l.along_low = number_w / 2 + 4;
    l.along_high = std::max(l.along_low, w - 1 - number_w / 2 - 4);
    const int group = kMarker + 2 + track + kBandWidth + 1 + kTick + 2 + text_h;
    const int top = l.caption.bottom() + 2;
    const int y0 = top + std::max(0, (h - top - group) / 2);
    l.marker = y0;
    l.track = l.marker + kMarker + 2;
    l.band = l.track + track;
    l.ticks = l.band + kBandWidth + 1;
    l.numbers = l.ticks + kTick + 2;
  }
  return l;
}

// Shared by ComputeLayout and paintEvent, so that the caption's box is measured with the font it
// is drawn in.
QFont LinearGauge::CaptionFont() const {
  QFont caption_font = font();
  caption_font.setBold(true);
  return caption_font;
}

// Interpolates between the two end pixels, which also works upwards, where along_high is the
// smaller number: with 0 at pixel 200 and 100 at pixel 40, the value 25 lands on 160. A value that
// is not finite, or an empty range, goes to the low end.
double LinearGauge::Along(const Layout& l, double value) const {
  const double range = scale_max_ - scale_min_;
  double t = range != 0 && std::isfinite(value) ? (value - scale_min_) / range : 0;
  // An infinite scale end can still give infinity divided by infinity, and clamp would let the NaN
  // through to the rounding.
  if (std::isnan(t)) t = 0;
  t = std::clamp(t, 0.0, 1.0);
  return l.along_low + t * (l.along_high - l.along_low);
}

// The inverse of Along, with rounding. Example: 0 to 100 over 160 pixels is 0.625 per pixel, so
// the resolution is 0.1; pixel 73 on a scale from 200 up to 40 gives 79.375, which becomes 79.4.
double LinearGauge::ValueAt(const Layout& l, double along) const {
  const double pixels = l.along_high - l.along_low;
  const double range = scale_max_ - scale_min_;
  if (pixels == 0 || range == 0) return scale_min_;
  const double t = std::clamp((along - l.along_low) / pixels, 0.0, 1.0);
  double v = scale_min_ + t * range;
  // Round to what one pixel can express, so a dragged limit reads 79.9 rather than 79.8712.
  const double resolution = std::pow(10.0, std::floor(std::log10(std::abs(range / pixels))));
  if (resolution > 0 && std::isfinite(resolution)) v = std::round(v / resolution) * resolution;
  // Rounding can step past the end of the scale: 99.96 rounds to 100 at a resolution of 0.1. The
  // min and max allow for a scale whose first end is the larger.
  return std::clamp(v, std::min(scale_min_, scale_max_), std::max(scale_min_, scale_max_));
}

double LinearGauge::AlongOf(const QPoint& point, const Layout& l) const {
  return l.vertical ? point.y() : point.x();
}

// a0 and a1 may come in either order and both pixels are included, so equal positions still give a
// strip one pixel thick. c1 is exclusive, hence the minus one.
QRect LinearGauge::Span(const Layout& l, double a0, double a1, int c0, int c1) const {
  const int lo = static_cast<int>(std::lround(std::min(a0, a1)));
  const int hi = static_cast<int>(std::lround(std::max(a0, a1)));
  if (l.vertical) return QRect(QPoint(c0, lo), QPoint(c1 - 1, hi));
  return QRect(QPoint(lo, c0), QPoint(hi, c1 - 1));
}

// The image is sized in device pixels but drawn in widget coordinates. scale_rect_ gathers what
// was drawn, so that paintEvent can skip the empty rest.
void LinearGauge::RenderScale(const Layout& l) {
  const qreal dpr = devicePixelRatioF();
  scale_image_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
  scale_image_.setDevicePixelRatio(dpr);
  scale_image_.fill(Qt::transparent);
  scale_rect_ = QRect();
  // Set before the early return below: for an empty range the blank image is the finished result
  // and is not rendered again at each paint.
  scale_valid_ = true;
  QPainter p(&scale_image_);
  p.setFont(font());
  const QFontMetrics fm(font());
  const double pixels = std::abs(l.along_high - l.along_low);
  const double range = std::abs(scale_max_ - scale_min_);
  if (!(range > 0) || !(pixels > 0)) return;
  const Ticks t = ScaleTicks(range, pixels, l.vertical ? fm.height() * 1.6
                                                       : fm.horizontalAdvance("-00000") * 1.3);
  const double lo = std::min(scale_min_, scale_max_);
  const double hi = std::max(scale_min_, scale_max_);
  // Ticks touch the band side; minor ones are shorter.
  auto draw_tick = [&](double v, int length) {
    const int a = static_cast<int>(std::lround(Along(l, v)));
    if (l.vertical) {
      p.drawLine(l.ticks + kTick - length, a, l.ticks + kTick - 1, a);
      scale_rect_ |= QRect(QPoint(l.ticks + kTick - length, a), QPoint(l.ticks + kTick - 1, a));
    } else {
      p.drawLine(a, l.ticks, a, l.ticks + length - 1);
      scale_rect_ |= QRect(QPoint(a, l.ticks), QPoint(a, l.ticks + length - 1));
    }
    return a;
  };
  // Minor ticks go first, so that the longer major ones cover them where both fall on the same
  // value.
  p.setPen(QColor(110, 110, 110));
  if (t.minor > 0) {
    // The first multiple of the step inside the scale: from 3 with a step of 4 it is 4. The small
    // allowance keeps a quotient that rounding leaves just above a whole number from skipping a
    // tick, and multiplying by i keeps errors from adding up. The loop stops at 1000 ticks.
    const double first = std::ceil(lo / t.minor - 1e-9) * t.minor;
    for (int i = 0; first + i * t.minor <= hi + t.minor * 1e-9 && i < 1000; ++i)
      draw_tick(first + i * t.minor, kTick / 2);
  }
  const double first = std::ceil(lo / t.major - 1e-9) * t.major;
  p.setPen(palette().windowText().color());
  for (int i = 0; first + i * t.major <= hi + t.major * 1e-9 && i < 1000; ++i) {
    const double v = first + i * t.major;
    const int a = draw_tick(v, kTick);
    const QString text = ScaleNumber(v, t.major);
    if (l.vertical) {
      const QRect r(0, a - fm.height() / 2, l.numbers, fm.height());
      p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
      scale_rect_ |= r;
    } else {
      const int tw = fm.horizontalAdvance(text);
      const QRect r(a - tw / 2 - 1, l.numbers, tw + 2, fm.height());
      p.drawText(r, Qt::AlignCenter, text);
      scale_rect_ |= r;
    }
  }
}

// Later steps cover earlier ones, so the order matters: the bar lies on the track, the scale image
// over both, then the pointers, and the drag value on top.
void LinearGauge::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const Layout& l = CurrentLayout();

  const QFont caption_font = CaptionFont();
  if (event->region().intersects(l.caption) && !caption_.isEmpty()) {
    const QStaticText& text = captions_.Get(caption_, caption_font, caption_font);
    // Centred in the caption's box, as drawText with AlignCenter places it.
    const QSizeF size = text.size();
    p.setFont(caption_font);
    p.setPen(palette().windowText().color());
    p.drawStaticText(QPointF(l.caption.x() + (l.caption.width() - size.width()) / 2,
                             l.caption.y() + (l.caption.height() - size.height()) / 2),
                     text);
  }
  p.setFont(font());

  const int track_w = l.track_width;
  const QRect track = Span(l, l.along_low, l.along_high, l.track, l.track + track_w);
  p.fillRect(track, QColor(236, 236, 236));

  for (const Band& b : bands_) {
    if (!b.in_use) continue;
    const QRect r = Span(l, Along(l, b.start), Along(l, b.end), l.band, l.band + kBandWidth);
    p.fillRect(r, b.color);
  }

  // The reading as a bar from the scale minimum, with a dark edge where it stands.
  const double needle = Along(l, needle_);
  const QRect bar = Span(l, l.along_low, needle, l.track + 2, l.track + track_w - 2);
  p.fillRect(bar, QColor(60, 120, 215));
  p.setPen(QPen(QColor(20, 50, 120), 2));
  if (l.vertical)
    p.drawLine(QPointF(track.left() + 1, needle), QPointF(track.right(), needle));
  else
    p.drawLine(QPointF(needle, track.top() + 1), QPointF(needle, track.bottom()));
  p.setPen(QColor(150, 150, 150));
  p.setBrush(Qt::NoBrush);
  p.drawRect(track);

  // Ticks and numbers.
  if (!scale_valid_ || scale_image_.size() != size() * devicePixelRatioF()) RenderScale(l);
  // In bands of rows, only where it is needed: a blend of many rows at once goes to a thread
  // pool, whose start and wait cost more than the blend.
  const QRect part = event->rect() & scale_rect_.adjusted(-2, -2, 2, 2) & rect();
  // Example: rows 10 to 109 are drawn as 48, 48 and 4 rows. The source rectangle is scaled because
  // drawImage counts it in the image's own pixels.
  for (int y = part.top(); y <= part.bottom(); y += 48) {
    const QRect band(part.left(), y, part.width(), std::min(48, part.bottom() + 1 - y));
    p.drawImage(band, scale_image_, QRectF(band.topLeft() * scale_image_.devicePixelRatio(),
                                           band.size() * scale_image_.devicePixelRatio()));
  }

  // Pointer markers: a triangle pointing at the track and a line across it.
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < kItems; ++i) {
    const Pointer& ptr = pointers_[static_cast<size_t>(i)];
    if (!ptr.in_use) continue;
    // The middle of a pixel, so that the antialiased line across the track fills one row or column
    // instead of blurring over two.
    const double a = std::round(Along(l, ptr.value)) + 0.5;
    QPainterPath tri;
    if (l.vertical) {
      const double tip = l.marker - 1;
      tri.moveTo(tip, a);
      tri.lineTo(tip + kMarker, a - kMarker / 2.0 - 1);
      tri.lineTo(tip + kMarker, a + kMarker / 2.0 + 1);
    } else {
      const double tip = l.marker + kMarker + 1;
      tri.moveTo(a, tip);
      tri.lineTo(a - kMarker / 2.0 - 1, tip - kMarker);
      tri.lineTo(a + kMarker / 2.0 + 1, tip - kMarker);
    }
    tri.closeSubpath();
    // The track counts as well as the triangle: a needle update repaints part of the track and
    // would otherwise wipe out the pointer's line there.
    if (!event->region().intersects(tri.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2)) &&
        !event->region().intersects(track.adjusted(-1, -1, 1, 1)))
      continue;
    p.setPen(QPen(ptr.color.darker(130), 1));
    p.setBrush(i == dragging_ ? ptr.color.lighter(160) : ptr.color);
    // lighter() multiplies the brightness, so black would stay black; dark pointers turn grey
    // instead to show the drag.
    if (i == dragging_ && ptr.color.value() < 60) p.setBrush(QColor(90, 90, 90));
    p.drawPath(tri);
    p.setPen(QPen(ptr.color, 1));
    if (l.vertical)
      p.drawLine(QPointF(track.left(), a), QPointF(track.right() + 1, a));
    else
      p.drawLine(QPointF(a, track.top()), QPointF(a, track.bottom() + 1));
  }
  p.setRenderHint(QPainter::Antialiasing, false);

  // While dragging, the value the pointer would be given.
  if (dragging_ >= 0) {
    const Pointer& ptr = pointers_[static_cast<size_t>(dragging_)];
    const double a = Along(l, ptr.value);
    const QFontMetrics fm(font());
    const Ticks t = ScaleTicks(std::abs(scale_max_ - scale_min_), std::abs(l.along_high - l.along_low),
                               l.vertical ? fm.height() * 1.6 : fm.horizontalAdvance("-00000") * 1.3);
    const QString text = ScaleNumber(ptr.value, t.minor > 0 ? t.minor : t.major / 10);
    const int tw = fm.horizontalAdvance(text) + 6;
    QRect r;
    if (l.vertical) {
      // Beside the marker if there is room, otherwise pushed left so that the box stays inside the
      // widget.
      const int x = std::min(l.marker + kMarker + 2, width() - tw - 1);
      r = QRect(std::max(0, x), static_cast<int>(a) - fm.height() / 2 - 1, tw, fm.height() + 2);
    } else {
      const int x = std::clamp(static_cast<int>(a) - tw / 2, 0, std::max(0, width() - tw));
      r = QRect(x, std::max(0, l.marker - fm.height() - 4), tw, fm.height() + 2);
    }
    p.fillRect(r, QColor(255, 255, 225));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, text);
  }
}

// Two passes: the first finds the distance to the nearest pointer in use, the second collects
// those at most one pixel further away. Example: with markers at 100 and 101, a press at 98 gives
// distances 2 and 3, so both are tied. The lowest item is held for the time being, until DragTo
// decides.
void LinearGauge::mousePressEvent(QMouseEvent* event) {
  RunHandler([&] {
    if (event->button() != Qt::LeftButton) return;
    const Layout& l = CurrentLayout();
    const double along = AlongOf(event->position().toPoint(), l);
    // Starts beyond the limit, so a gauge without pointers in use fails the test below.
    double best = kGrabDistance + 1;
    for (int i = 0; i < kItems; ++i) {
      const Pointer& ptr = pointers_[static_cast<size_t>(i)];
      if (!ptr.in_use) continue;
      best = std::min(best, std::abs(along - Along(l, ptr.value)));
    }
    if (best > kGrabDistance) return;
    dragging_ = -1;
    int tied = 0;
    for (int i = 0; i < kItems; ++i) {
      const Pointer& ptr = pointers_[static_cast<size_t>(i)];
      const bool near = ptr.in_use && std::abs(along - Along(l, ptr.value)) <= best + 1;
      tied_[static_cast<size_t>(i)] = near;
      if (near) {
        if (dragging_ < 0) {
          dragging_ = i;
          // Remembers how far off the marker the press was, so that the pointer does not jump to
          // the mouse at the first move.
          grab_offset_ = along - Along(l, ptr.value);
        }
        ++tied;
      }
    }
    if (tied < 2) tied_.fill(false);
    drag_moved_ = false;
    // Saved for all items, because a tie may still hand the drag to another pointer than the one
    // held now.
    for (int i = 0; i < kItems; ++i)
      drag_start_[static_cast<size_t>(i)] = pointers_[static_cast<size_t>(i)].value;
    update();
  });
}

void LinearGauge::mouseMoveEvent(QMouseEvent* event) {
  RunHandler([&] {
    if (dragging_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    DragTo(event->position().toPoint());
    // Raised after DragTo, so a receiver reads the new value.
    emit PointerMove();
  });
}

void LinearGauge::mouseReleaseEvent(QMouseEvent* event) {
  RunHandler([&] {
    if (dragging_ < 0 || event->button() != Qt::LeftButton) return;
    // The drag state is cleared before the signal, so a receiver finds no pointer being dragged. A
    // press without a move ends silently.
    const bool moved = drag_moved_;
    dragging_ = -1;
    tied_.fill(false);
    drag_moved_ = false;
    update();
    if (moved) emit PointerChange();
  });
}

void LinearGauge::hideEvent(QHideEvent* event) {
  if (dragging_ >= 0) {
    // Without a move nothing is restored, so values set from code since the press remain.
    if (drag_moved_)
      for (int i = 0; i < kItems; ++i)
        pointers_[static_cast<size_t>(i)].value = drag_start_[static_cast<size_t>(i)];
    dragging_ = -1;
    tied_.fill(false);
    drag_moved_ = false;
  }
  QWidget::hideEvent(event);
}

// Needs a dragged pointer, as dragging_ is used as an index; mouseMoveEvent checks that. With a
// grab offset of 3, a mouse at pixel 90 aims for pixel 87.
void LinearGauge::DragTo(const QPoint& point) {
  const Layout& l = CurrentLayout();
  const double target = ValueAt(l, AlongOf(point, l) - grab_offset_);
  if (std::any_of(tied_.begin(), tied_.end(), [](bool b) { return b; })) {
    // Several pointers under the press: moving towards higher values takes the highest one,
    // towards lower values the lowest, so a low and a high limit that meet can part again.
    const double from = pointers_[static_cast<size_t>(dragging_)].value;
    // While the target equals the current value there is no direction yet, and the tie stays open
    // for the next move.
    if (target != from) {
      // Compared with the place where the pointer is drawn: a value of -20 on a scale from 0 to
      // 100 shows at 0, so a target of 0 is no upward move.
      const bool up = target > std::clamp(from, std::min(scale_min_, scale_max_),
                                          std::max(scale_min_, scale_max_));
      // Example: items 0 and 1 both at 50. An upward move picks item 1, a downward one item 0.
      int pick = dragging_;
      for (int i = 0; i < kItems; ++i) {
        if (!tied_[static_cast<size_t>(i)]) continue;
        // Equal values: the higher item is the higher limit.
        const double v = pointers_[static_cast<size_t>(i)].value;
        const double pv = pointers_[static_cast<size_t>(pick)].value;
        if (up ? v > pv || (v == pv && i > pick) : v < pv || (v == pv && i < pick)) pick = i;
      }
      dragging_ = pick;
      tied_.fill(false);
    }
  }
  // Written only after the pick, so the pointer that was held provisionally keeps its value.
  pointers_[static_cast<size_t>(dragging_)].value = target;
  drag_moved_ = true;
  update();
}

}  // namespace platform
