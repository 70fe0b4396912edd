#include "platform/ui/strip_chart.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/ui/qt_user_interface.h"
#include "platform/ui/scale_steps.h"
#include "platform/user_interface.h"

namespace platform {
namespace {

constexpr int kArrowWidth = 9;
constexpr int kTickLength = 4;
constexpr int kArrowGrab = 9;  // pixels around an edge that grab its arrow
constexpr double kScrollsPerSecond = 4;
// How far back a point may still be on screen: the shown time and a column's rounding.
constexpr double kKeepSeconds = StripChart::kShownSeconds + 1;
const QColor kGrid(226, 226, 226);
const QColor kFrame(150, 150, 150);

// Seconds between time labels: round steps of the clock, at least `least` apart.
double TimeStep(double least) {
  static constexpr double kSteps[] = {1,   2,   5,    10,   15,   20,   30,    60,   120,
                                      300, 600, 900,  1200, 1800, 3600, 7200,  10800, 21600};
  for (double s : kSteps)
    if (s >= least) return s;
  return 43200;
}

QString TimeText(double seconds_of_day) {
  long long s = std::llround(seconds_of_day);
  s %= 86400;
  if (s < 0) s += 86400;
  return QStringLiteral("%1 %2 %3")
      .arg(s / 3600, 2, 10, QChar('0'))
      .arg(s / 60 % 60, 2, 10, QChar('0'))
      .arg(s % 60, 2, 10, QChar('0'));
}

// Where column c sits in an image ring of the given width.
int RingX(int64_t column, int width) {
  const int64_t x = column % width;
  return static_cast<int>(x < 0 ? x + width : x);
}

// Rows painted at a time: a fill or copy of more makes the raster engine hand the work to a
// thread pool.
constexpr int kBandRows = 48;

// Copies in bands of rows: a copy of many rows, even a narrow one, makes the raster engine
// hand the work to a thread pool, whose start and wait cost more than the copy.
void Blit(QPainter& p, QPoint to, const QImage& image, const QRect& source) {
  const int rows = std::clamp(30000 / std::max(1, source.width()), 1, kBandRows);
  for (int y = 0; y < source.height(); y += rows)
    p.drawImage(to + QPoint(0, y), image,
                QRect(source.left(), source.top() + y, source.width(), std::min(rows, source.height() - y)));
}

double ScaleStep(double span, int pixels, int text_height) {
  // Lines at least a text line and a half apart, and no more than a dozen in a tall pane.
  const double gap = std::max({text_height * 1.6, 20.0, pixels / 12.0});
  return NiceStep(span * gap / std::max(1, pixels));
}

// Calls line(value, step, y) for each round value of the pane's shown scale, from the bottom
// up; y is the row of the value within the rectangle r.
template <class F>
void ForEachScaleLine(const StripChart::Pane& pn, const QRect& r, int text_height, F&& line) {
  const double span = pn.shown_max - pn.shown_min;
  if (r.height() < 2 || !(span > 0) || !std::isfinite(span)) return;
  const double step = ScaleStep(span, r.height(), text_height);
  const double first = std::ceil(pn.shown_min / step - 1e-9) * step;
  for (int i = 0; i < 1000; ++i) {
    const double v = first + i * step;
    if (v > pn.shown_max + step * 1e-9) break;
    line(v, step, r.bottom() - static_cast<int>(std::lround((v - pn.shown_min) / span * (r.height() - 1))));
  }
}

}  // namespace

// The panes are opaque children: repainting new columns stays inside them and never reaches
// the window under the chart's margins.
class StripChart::PaneView final : public QWidget {
 public:
  PaneView(StripChart* chart, size_t pane) : QWidget(chart), chart_(chart), pane_(pane) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  // Asks for the columns from..to (the plot's left column `left`) to be painted again; when the
  // picture has moved on since it was painted, what is on screen moves with it first, and the
  // columns it brings in are painted as well.
  void Request(int64_t from, int64_t to, int64_t left, int shift, int top, int bottom) {
    if (shift > 0 && !pending_ && shift < width()) {
      scroll(-shift, 0);
      // The labels stay where they are.
      for (const QRect& label : chart_->CurrentLayout().label_rects) {
        const QRect r = label.translated(-pos());
        if (r.intersects(rect())) update(r.united(r.translated(-shift, 0)));
      }
      pending_ = true;
    } else if (shift != 0) {
      RequestWhole();
      return;
    }
    from = std::max(from, left);
    top = std::max(top, 0);
    bottom = std::min(bottom, height() - 1);
    if (from <= to && top <= bottom) {
      update(QRect(static_cast<int>(from - left), top, static_cast<int>(to - from + 1), bottom - top + 1));
      pending_ = true;
    }
  }

  // Qt leaves an opaque child out of its parent's repaint: a picture drawn anew reaches the
  // view only through this.
  void RequestWhole() {
    update();
    pending_ = true;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    pending_ = false;
    QPainter p(this);
    chart_->PaintPane(p, pane_, event->region());
  }

 private:
  bool pending_ = false;  // asked for and not yet painted
  StripChart* chart_;
  size_t pane_;
};

StripChart::StripChart(QWidget* parent, size_t capacity)
    : QWidget(parent), capacity_(std::max<size_t>(capacity, 2)), panes_{Pane{}} {
  // Local time costs a time-zone lookup per call; take the zone's offset once a minute and add
  // it to the cheap UTC reading, so a tick's dozen points stay cheap.
  now_ = [offset_ms = qint64{0}, refresh_at = qint64{INT64_MIN}]() mutable {
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    if (utc >= refresh_at) {
      offset_ms = QDateTime::currentDateTime().offsetFromUtc() * qint64{1000};
      refresh_at = utc + 60000;
    }
    constexpr qint64 kDayMs = 24 * 3600 * 1000;
    return static_cast<double>(((utc + offset_ms) % kDayMs + kDayMs) % kDayMs) / 1000.0;
  };
  setMouseTracking(true);
  SetLateRepaintTimer(std::make_unique<QtWindowTimer>());
  SetPanes(panes_);
}

void StripChart::SetLateRepaintTimer(std::unique_ptr<WindowTimer> timer) {
  late_timer_ = std::move(timer);
  late_timer_->SetEnabled(false);
  late_timer_->SetHandler([this] { RequestRepaint(); });
}

QSize StripChart::sizeHint() const { return {700, 300}; }

void StripChart::Invalidate() {
  layout_valid_ = false;
  traces_valid_ = false;
  scale_valid_ = false;
  scheduled_right_col_ = INT64_MIN;
  requested_col_ = INT64_MIN;
  RepaintWhole();
}

void StripChart::RepaintWhole() {
  update();
  for (PaneView* view : views_) view->RequestWhole();
}

void StripChart::RedrawTraces() {
  traces_valid_ = false;
  RepaintWhole();
}

void StripChart::SetPanes(std::vector<Pane> panes) {
  panes_ = std::move(panes);
  if (panes_.empty()) panes_.push_back(Pane{});
  zoom_pane_ = -1;
  for (PaneView* view : views_) delete view;
  views_.clear();
  for (size_t k = 0; k < panes_.size(); ++k) {
    views_.push_back(new PaneView(this, k));
    views_.back()->show();
  }
  dirty_rows_.assign(panes_.size(), {INT_MAX, INT_MIN});
  render_rows_ = dirty_rows_;
  Invalidate();
  PlaceViews();
}

void StripChart::PlaceViews() {
  const Layout& l = CurrentLayout();
  for (size_t k = 0; k < views_.size(); ++k)
    views_[k]->setGeometry(k < l.panes.size() && !l.plot.isEmpty() ? l.panes[k] : QRect());
}

void StripChart::SetPens(std::vector<Pen> pens) {
  pens_ = std::move(pens);
  traces_.assign(pens_.size(), Trace{});
  // All the memory a pen uses while hidden, taken now.
  for (Trace& t : traces_) {
    t.times.assign(capacity_, 0);
    t.values.assign(capacity_, 0);
  }
  Invalidate();
}

void StripChart::SetLabels(std::vector<Label> labels) {
  labels_ = std::move(labels);
  layout_valid_ = false;
  RepaintWhole();  // the labels lie over the panes too
}

double StripChart::Stamp() {
  double raw = now_ ? now_() : 0;
  if (!std::isfinite(raw)) raw = last_time_ - time_offset_;
  double t = raw + time_offset_;
  // The time of day falls back at midnight (and when the clock is put back); the time line
  // carries on from where it was.
  if (has_time_ && t < last_time_) {
    if (last_time_ - t > 43200)
      time_offset_ += 86400;  // midnight
    else
      time_offset_ += last_time_ - t;
    t = std::max(raw + time_offset_, last_time_);
    RedrawTraces();  // the grid and the time labels follow the time of day
  }
  last_time_ = t;
  has_time_ = true;
  return t;
}

void StripChart::AddValue(int16_t pen, double value) {
  if (pen < 0 || static_cast<size_t>(pen) >= traces_.size()) return;
  Trace& t = traces_[static_cast<size_t>(pen)];
  const bool had_point = t.count > 0;
  const double now = Stamp();
  MakeRoom(t, now);
  const size_t slot = (t.head + t.count) % t.times.size();
  ++t.count;
  t.times[slot] = now;
  t.values[slot] = value;
  ++t.added;

  // A hidden chart only keeps its points. A visible one asks for the pixels that changed once
  // a new column begins: points that fall into the column asked for last wait for the next
  // one, so at 120 s across a few hundred pixels a few repaints a second are due, not one
  // per tick.
  if (!isVisible() || CurrentLayout().plot.isEmpty()) {
    rows_unknown_ = true;
    return;
  }
  const Layout& l = CurrentLayout();
  // The point before this one: room is made without it ever going, a ring holds two at least.
  const double previous = had_point ? Point(t, t.count - 2, true) : now;
  const double previous_value = had_point ? Point(t, t.count - 2, false) : value;
  // The rows between the point and the one before it, where its line runs: what is drawn
  // again in the columns drawn before.
  const size_t pane = static_cast<size_t>(pens_[static_cast<size_t>(pen)].pane);
  if (pane < panes_.size() && pane < l.panes.size()) {
    const int a = RowOf(pane, value), b = RowOf(pane, previous_value);
    const std::pair<int, int> rows{std::min(a, b) - 2, std::max(a, b) + 2};
    for (std::pair<int, int>* into : {&render_rows_[pane], &dirty_rows_[pane]})
      *into = {std::min(into->first, rows.first), std::max(into->second, rows.second)};
  }
  const int64_t column = Column(now);
  dirty_from_col_ = std::min(dirty_from_col_, std::min(Column(previous), column));
  if (column == requested_col_) {
    if (!repaint_queued_) ArmLateRepaint();
    return;
  }
  requested_col_ = column;
  // Asked for once the tick's other pens have their points too.
  if (!repaint_queued_) {
    repaint_queued_ = true;
    QMetaObject::invokeMethod(this, [this] { RequestRepaint(); }, Qt::QueuedConnection);
  }
}

int StripChart::RowOf(size_t pane, double value) const {
  const Layout& l = CurrentLayout();
  const QRect& r = l.panes[pane];
  const Pane& pn = panes_[pane];
  const double span = pn.shown_max - pn.shown_min;
  if (!std::isfinite(value) || !(span != 0) || !std::isfinite(span)) return r.height() / 2;
  const double y = (r.height() - 1) - (value - pn.shown_min) * (r.height() - 1) / span;
  return static_cast<int>(std::lround(std::clamp(y, -20000.0, 20000.0)));
}

void StripChart::ArmLateRepaint() {
  if (late_timer_->Enabled()) return;
  // Two columns: while points keep coming, the next column asks for them first.
  const double pixels_per_second = CurrentLayout().pixels_per_second;
  const double ms = pixels_per_second > 0 ? 2000 / pixels_per_second : 2000;
  late_timer_->SetInterval(static_cast<int>(std::clamp(ms, 20.0, 2000.0)));
  late_timer_->SetEnabled(true);
}

void StripChart::RequestRepaint() {
  repaint_queued_ = false;
  late_timer_->SetEnabled(false);
  if (!isVisible() || !has_time_) return;
  const Layout& l = CurrentLayout();
  if (l.plot.isEmpty()) return;
  const int64_t column = Column(last_time_);
  const int64_t right = RightColumn(last_time_);
  const int64_t left = right - l.plot.width() + 1;
  int shift = 0;
  if (right != scheduled_right_col_) {
    // The traces scroll, the time labels too.
    shift = scheduled_right_col_ == INT64_MIN || right < scheduled_right_col_
                ? -1
                : static_cast<int>(std::min<int64_t>(right - scheduled_right_col_, l.plot.width()));
    scheduled_right_col_ = right;
    update(QRect(0, l.plot.bottom() + 1, width(), height() - l.plot.bottom() - 1));
  }
  // Columns right of this one are still empty; a scroll brings them in drawn.
  for (size_t k = 0; k < views_.size(); ++k) {
    const auto [top, bottom] = k < dirty_rows_.size() ? dirty_rows_[k] : std::pair{0, -1};
    views_[k]->Request(dirty_from_col_, column, left, shift, top, bottom);
  }
  dirty_from_col_ = column;
  for (auto& rows : dirty_rows_) rows = {INT_MAX, INT_MIN};
}

void StripChart::MakeRoom(Trace& t, double now) {
  const size_t room = t.times.size();
  if (isHidden()) {
    // A hidden chart keeps what it kept before it was shown, and gives back the rest.
    if (room > capacity_) Resize(t, capacity_);
  } else if (t.count == room && room < kMaxPoints && Point(t, 1, true) >= now - kKeepSeconds) {
    // Even the oldest point may be on screen, leading the trace in from the left edge.
    Resize(t, std::min(kMaxPoints, room * 2));
  }
  if (t.count == t.times.size()) {
    t.head = (t.head + 1) % t.times.size();
    --t.count;
  }
}

void StripChart::Resize(Trace& t, size_t room) {
  const size_t keep = std::min(t.count, room);
  std::vector<double> times(room), values(room);
  for (size_t i = 0; i < keep; ++i) {
    times[i] = Point(t, t.count - keep + i, true);
    values[i] = Point(t, t.count - keep + i, false);
  }
  if (keep < t.count) RedrawTraces();  // drawn points are gone
  t.times.swap(times);
  t.values.swap(values);
  t.head = 0;
  t.count = keep;
}

StripChart::Label* StripChart::CurrentLabel() {
  if (label_index_ < 0 || static_cast<size_t>(label_index_) >= labels_.size()) return nullptr;
  return &labels_[static_cast<size_t>(label_index_)];
}

const StripChart::Label* StripChart::CurrentLabel() const {
  return const_cast<StripChart*>(this)->CurrentLabel();
}

void StripChart::SetLabelText(const QString& text) {
  Label* label = CurrentLabel();
  if (!label) return;
  label->text = text;
  layout_valid_ = false;
  RepaintWhole();
}

QString StripChart::LabelText() const {
  const Label* label = CurrentLabel();
  return label ? label->text : QString();
}

void StripChart::SetLabelY(double y) {
  Label* label = CurrentLabel();
  if (!label) return;
  label->y = y;
  layout_valid_ = false;
  RepaintWhole();
}

double StripChart::LabelY() const {
  const Label* label = CurrentLabel();
  return label ? label->y : 0;
}

size_t StripChart::PointCount(int pen) const {
  return pen >= 0 && static_cast<size_t>(pen) < traces_.size()
             ? traces_[static_cast<size_t>(pen)].count
             : 0;
}

double StripChart::LastValue(int pen) const {
  if (PointCount(pen) == 0) return 0;
  const Trace& t = traces_[static_cast<size_t>(pen)];
  return Point(t, t.count - 1, false);
}

double StripChart::Point(const Trace& t, size_t i, bool time) {
  const size_t slot = (t.head + i) % t.times.size();
  return time ? t.times[slot] : t.values[slot];
}

std::vector<double> StripChart::Series(int pen, bool time) const {
  std::vector<double> out;
  for (size_t i = 0; i < PointCount(pen); ++i)
    out.push_back(Point(traces_[static_cast<size_t>(pen)], i, time));
  return out;
}

size_t StripChart::TraceBytes() const {
  size_t bytes = 0;
  for (const Trace& t : traces_)
    bytes += (t.times.capacity() + t.values.capacity()) * sizeof(double);
  return bytes;
}

int64_t StripChart::Column(double t) const {
  return static_cast<int64_t>(std::floor(t * CurrentLayout().pixels_per_second));
}

double StripChart::FirstTimeLine(const Layout& l, int64_t column) const {
  // Time labels fall on round times of day, not of the continuous time line.
  const double t = static_cast<double>(column) / l.pixels_per_second;
  return time_offset_ + std::ceil((t - time_offset_) / l.time_step) * l.time_step;
}

int64_t StripChart::RightColumn(double t) const {
  // The picture moves on a few columns at a time, a few times a second.
  const int64_t step = CurrentLayout().scroll_step;
  const int64_t c = Column(t);
  const int64_t r = c % step;
  return r == 0 ? c : c + (r > 0 ? step - r : -r);
}

double StripChart::RightTime() const {
  if (has_time_) return last_time_;
  const double raw = now_ ? now_() : 0;
  return std::isfinite(raw) ? raw + time_offset_ : 0;
}

const StripChart::Layout& StripChart::CurrentLayout() const {
  if (layout_valid_ && layout_.size == size()) return layout_;
  Layout& l = layout_;
  l.size = size();
  const int w = std::max(0, width());
  const int h = std::max(0, height());
  const QFontMetrics fm(font());
  int number_w = 0;
  for (const Pane& p : panes_)
    for (double v : {p.bound_min, p.bound_max, p.shown_min, p.shown_max})
      if (std::isfinite(v) && std::abs(v) < 1e12)
        number_w = std::max(number_w, fm.horizontalAdvance(ScaleNumber(v, 1)));
  const int left = 2 + kArrowWidth + 4 + number_w + 3 + kTickLength + 1;
  const int top = fm.height() / 2 + 2;
  const int right = 8;
  const int bottom = 1 + kTickLength + 1 + fm.height() + 2;
  // A chart smaller than its margins has an empty plot, never a negative one.
  l.plot = QRect(left, top, std::max(0, w - left - right), std::max(0, h - top - bottom));
  l.numbers_right = left - 1 - kTickLength - 3;
  l.pixels_per_second = l.plot.width() / kShownSeconds;
  l.text_height = fm.height();
  // A large chart moves less often: each move repaints its whole plot.
  const double area = std::max(1.0, static_cast<double>(l.plot.width()) * l.plot.height());
  const double moves = std::clamp(kScrollsPerSecond * std::sqrt(700.0 * 300.0 / area), 2.0, kScrollsPerSecond);
  l.scroll_step = std::max(1, static_cast<int>(std::ceil(l.pixels_per_second / moves)));
  l.time_step = l.pixels_per_second > 0
                    ? TimeStep(fm.horizontalAdvance(QStringLiteral("00 00 00")) * 1.6 / l.pixels_per_second)
                    : 60;
  l.panes.clear();
  for (const Pane& p : panes_) {
    const double f0 = std::clamp(std::isfinite(p.top) ? p.top : 0, 0.0, 1.0);
    const double f1 = std::clamp(std::isfinite(p.bottom) ? p.bottom : 1, f0, 1.0);
    const int y0 = l.plot.top() + static_cast<int>(std::lround(f0 * l.plot.height()));
    const int y1 = l.plot.top() + static_cast<int>(std::lround(f1 * l.plot.height()));
    l.panes.emplace_back(l.plot.left(), y0, l.plot.width(), std::max(0, y1 - y0));
  }
  l.label_font = QFont(QStringLiteral("Arial"));
  l.label_font.setPixelSize(std::clamp(static_cast<int>(std::lround(h * 0.034)), 9, 14));
  const QFontMetrics lfm(l.label_font);
  l.label_rects.clear();
  for (const Label& label : labels_) {
    const int tw = lfm.horizontalAdvance(label.text) + 2;
    const int th = lfm.height();
    const double cx = std::isfinite(label.x) ? label.x * w : 0;
    const double cy = std::isfinite(label.y) ? label.y * h : 0;
    int x = static_cast<int>(std::lround(std::clamp(cx, -1e6, 1e6) - tw / 2.0));
    // Inside the chart, and clear of the plot's right edge where there is room.
    const int right = l.plot.isEmpty() ? w : std::min(w, l.plot.right() - 1);
    x = std::max(0, std::min(x, right - tw));
    const int y = static_cast<int>(std::lround(std::clamp(cy, -1e6, 1e6) - th / 2.0));
    l.label_rects.emplace_back(x, y, tw, th);
  }
  layout_valid_ = true;
  return l;
}

void StripChart::resizeEvent(QResizeEvent*) {
  layout_valid_ = false;
  scale_valid_ = false;
  scheduled_right_col_ = INT64_MIN;
  requested_col_ = INT64_MIN;
  PlaceViews();
  // A view that keeps its size is not repainted by Qt, yet labels and grid may move over it.
  RepaintWhole();
}

void StripChart::showEvent(QShowEvent* event) {
  PlaceViews();
  QWidget::showEvent(event);
}

void StripChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    Invalidate();
    PlaceViews();
  }
  QWidget::changeEvent(event);
}

void StripChart::RenderTraces(const Layout& l) {
  const int pw = l.plot.width();
  const int64_t right = RightColumn(RightTime());
  bool full = !traces_valid_ || traces_image_.size() != l.plot.size();
  const int64_t shift = right - image_right_col_;
  if (!full && (shift < 0 || shift >= pw)) full = true;
  int64_t from = INT64_MAX;
  const int64_t drawn_right = image_right_col_;
  if (!full) {
    for (const Trace& t : traces_) {
      const uint64_t fresh = t.added - t.rendered;
      if (fresh == 0) continue;
      // Redraw from the last point drawn before, whose column may have grown.
      const uint64_t back = t.rendered == 0 ? fresh : fresh + 1;
      if (back > t.count) {
        full = true;
        break;
      }
      from = std::min(from, Column(Point(t, static_cast<size_t>(t.count - back), true)));
    }
  }
  if (full) {
    traces_image_ = QImage(l.plot.size(), QImage::Format_RGB32);
    traces_image_.fill(Qt::white);
    from = right - pw + 1;
  }
  image_right_col_ = right;
  // The image is a ring of columns: column c sits at x = c mod width, so time moving on
  // needs no pixels moved, only the new columns drawn over the oldest.
  const int64_t left = right - pw + 1;
  const int64_t origin = left - RingX(left, pw);
  auto draw = [&](int64_t from_col, int64_t to_col, const std::vector<std::pair<int, int>>* rows) {
    from_col = std::max(from_col, left);
    for (int64_t base : {origin, origin + pw}) {
      const int64_t lo = std::max(from_col, base), hi = std::min(to_col, base + pw - 1);
      if (lo <= hi) DrawColumns(traces_image_, l, base, lo, hi, rows);
    }
  };
  if (full) {
    draw(from, right, nullptr);
  } else {
    // Columns the picture has moved on to are drawn whole; in those drawn before, only the
    // rows the new lines run through change.
    if (right > drawn_right) draw(drawn_right + 1, right, nullptr);
    if (from != INT64_MAX) draw(from, std::min(drawn_right, right), rows_unknown_ ? nullptr : &render_rows_);
  }
  for (Trace& t : traces_) t.rendered = t.added;
  for (auto& rows : render_rows_) rows = {INT_MAX, INT_MIN};
  rows_unknown_ = false;
  traces_valid_ = true;
}

void StripChart::DrawPaneGrid(QPainter& p, const Layout& l, size_t pane, int64_t left_col,
                              int x_from, int x_to) const {
  const QRect r = l.panes[pane].translated(-l.plot.topLeft());
  p.setPen(kGrid);
  ForEachScaleLine(panes_[pane], r, l.text_height, [&](double, double, int y) {
    if (y > r.top() && y < r.bottom()) p.drawLine(x_from, y, x_to - 1, y);
  });
  if (l.pixels_per_second <= 0) return;
  double g = FirstTimeLine(l, left_col + x_from);
  for (int i = 0; i < 10000; ++i, g += l.time_step) {
    const int64_t x = Column(g) - left_col;
    if (x >= x_to) break;
    if (x >= x_from) p.drawLine(static_cast<int>(x), r.top(), static_cast<int>(x), r.bottom());
  }
}

void StripChart::DrawColumns(QImage& image, const Layout& l, int64_t left_col, int64_t from_col,
                             int64_t to_col, const std::vector<std::pair<int, int>>* rows) {
  QPainter p(&image);
  const int x_from = static_cast<int>(from_col - left_col);
  const int x_to = static_cast<int>(to_col - left_col) + 1;
  for (size_t k = 0; k < panes_.size() && k < l.panes.size(); ++k) {
    const QRect r = l.panes[k].translated(-l.plot.topLeft());
    if (r.isEmpty()) continue;
    QRect dirty = QRect(x_from, r.top(), x_to - x_from, r.height());
    if (rows) {
      const auto [top, bottom] = k < rows->size() ? (*rows)[k] : std::pair{0, -1};
      if (top > bottom) continue;
      dirty &= QRect(x_from, r.top() + std::max(top, 0), x_to - x_from,
                     std::min(bottom, r.height() - 1) - std::max(top, 0) + 1);
    }
    if (dirty.isEmpty()) continue;
    p.setClipping(false);
    // In bands of rows, as Blit copies.
    for (int y = dirty.top(); y <= dirty.bottom(); y += kBandRows)
      p.fillRect(QRect(dirty.left(), y, dirty.width(), std::min(kBandRows, dirty.bottom() + 1 - y)), Qt::white);
    p.setClipRect(dirty);
    DrawPaneGrid(p, l, k, left_col, x_from, x_to);
    const Pane& pn = panes_[k];
    const double span = pn.shown_max - pn.shown_min;
    const double scale = span != 0 && std::isfinite(span) ? (r.height() - 1) / span : 0;
    auto y_of = [&](double v) {
      const double y = r.bottom() - (v - pn.shown_min) * scale;
      return std::clamp(y, -20000.0, 20000.0);
    };
    for (size_t pen = 0; pen < pens_.size(); ++pen) {
      if (pens_[pen].pane != static_cast<int>(k)) continue;
      const Trace& t = traces_[pen];
      if (t.count == 0) continue;
      // The first point at or after from_col, and the one before it for the line leading in.
      size_t lo = 0, hi = t.count;
      while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Column(Point(t, mid, true)) < from_col) lo = mid + 1; else hi = mid;
      }
      const size_t start = lo > 0 ? lo - 1 : 0;
      p.setPen(QPen(pens_[pen].color, 0));
      // Many points fall into one column: draw each column as one vertical span, joined to
      // its neighbour, which is what all the little segments would have drawn.
      bool have_prev = false, have_col = false;
      double px = 0, py = 0;
      int64_t cx = 0;
      double first = 0, ymin = 0, ymax = 0, last = 0;
      auto flush = [&] {
        if (!have_col) return;
        const double x = static_cast<double>(cx);
        if (have_prev) {
          double x0 = px, y0 = py;
          if (x0 < -2 && x > x0) {  // a long way off to the left: start at the edge
            y0 = py + (first - py) * (-2 - x0) / (x - x0);
            x0 = -2;
          }
          p.drawLine(QPoint(static_cast<int>(x0), static_cast<int>(std::lround(y0))),
                     QPoint(static_cast<int>(x), static_cast<int>(std::lround(first))));
        }
        p.drawLine(static_cast<int>(x), static_cast<int>(std::lround(ymin)), static_cast<int>(x),
                   static_cast<int>(std::lround(ymax)));
        have_prev = true;
        px = x;
        py = last;
        have_col = false;
      };
      for (size_t i = start; i < t.count; ++i) {
        const double v = Point(t, i, false);
        if (!std::isfinite(v)) {  // a gap in the trace
          flush();
          have_prev = false;
          continue;
        }
        const int64_t x = Column(Point(t, i, true)) - left_col;
        const double y = y_of(v);
        if (have_col && x == cx) {
          ymin = std::min(ymin, y);
          ymax = std::max(ymax, y);
          last = y;
        } else {
          flush();
          cx = x;
          first = ymin = ymax = last = y;
          have_col = true;
        }
      }
      flush();
    }
  }
}

void StripChart::RenderScale(const Layout& l) {
  const QRect& plot = l.plot;
  scale_image_ = QImage(plot.left(), height(), QImage::Format_ARGB32_Premultiplied);
  scale_image_.fill(Qt::transparent);
  QPainter p(&scale_image_);
  p.setFont(font());
  const QColor text = palette().windowText().color();
  // Scale numbers and ticks on the left; a number that would run into one already drawn
  // (where two panes meet) is left out.
  std::vector<QRect> drawn;
  for (size_t k = 0; k < panes_.size() && k < l.panes.size(); ++k) {
    ForEachScaleLine(panes_[k], l.panes[k], l.text_height, [&](double v, double step, int y) {
      p.setPen(kFrame);
      p.drawLine(plot.left() - 1 - kTickLength, y, plot.left() - 2, y);
      const QStaticText& number = Text(ScaleNumber(v, step), font());
      const QSize size = number.size().toSize();
      const QRect box(l.numbers_right - size.width(), y - l.text_height / 2, size.width(), l.text_height);
      if (std::any_of(drawn.begin(), drawn.end(), [&](const QRect& d) { return d.intersects(box); }))
        return;
      drawn.push_back(box);
      p.setPen(text);
      p.drawStaticText(box.topLeft(), number);
    });
  }
  // The zoom arrows: a small up-and-down arrow at each pane's top and bottom edge.
  for (size_t k = 0; k < l.panes.size(); ++k) {
    for (bool top_edge : {true, false}) {
      const QPoint c = ZoomArrow(static_cast<int>(k), top_edge);
      const bool active = zoom_pane_ == static_cast<int>(k) && (zoom_edge_ > 0) == top_edge;
      const QColor color = active ? QColor(0, 90, 200) : QColor(95, 95, 95);
      p.setPen(color);
      p.setBrush(color);
      const QPoint up[3] = {c + QPoint(0, -5), c + QPoint(-3, -2), c + QPoint(3, -2)};
      const QPoint down[3] = {c + QPoint(0, 5), c + QPoint(-3, 2), c + QPoint(3, 2)};
      p.drawPolygon(up, 3);
      p.drawPolygon(down, 3);
      p.drawLine(c + QPoint(0, -2), c + QPoint(0, 2));
    }
  }
  p.setBrush(Qt::NoBrush);
  scale_valid_ = true;
}

void StripChart::paintEvent(QPaintEvent* event) {
  const Layout& l = CurrentLayout();
  QPainter p(this);
  const QRect clip = event->rect();
  const QRect& plot = l.plot;
  const int w = width(), h = height();
  // The margins are the parent's background; the panes are the views over them. The time
  // labels follow the traces as they are drawn now.
  if (!plot.isEmpty()) RenderTraces(l);

  for (const QRect& r : l.panes) {
    if (r.isEmpty()) continue;
    const QRect f = r.adjusted(-1, -1, 1, 1);
    for (const QRect& side : {QRect(f.left(), f.top(), f.width(), 1), QRect(f.left(), f.bottom(), f.width(), 1),
                              QRect(f.left(), f.top(), 1, f.height()), QRect(f.right(), f.top(), 1, f.height())}) {
      const QRect part = side & clip;
      if (!part.isEmpty()) p.fillRect(part, kFrame);
    }
  }

  const QColor text = palette().windowText().color();
  if (!plot.isEmpty() && clip.left() < plot.left()) {
    if (!scale_valid_ || scale_image_.size() != QSize(plot.left(), h)) RenderScale(l);
    const QRect part = clip & scale_image_.rect();
    if (!part.isEmpty()) Blit(p, part.topLeft(), scale_image_, part);
  }

  if (!plot.isEmpty() && clip.bottom() > plot.bottom() && l.pixels_per_second > 0) {
    // Time labels under the vertical grid lines.
    const int64_t right = image_right_col_;
    const int64_t left = right - plot.width() + 1;
    double g = FirstTimeLine(l, left);
    const int y = plot.bottom() + 1;
    for (int i = 0; i < 10000; ++i, g += l.time_step) {
      const int64_t col = Column(g);
      if (col > right) break;
      const int x = plot.left() + static_cast<int>(col - left);
      p.setPen(kFrame);
      p.drawLine(x, y, x, y + kTickLength);
      const QStaticText& label = Text(TimeText(g - time_offset_), font());
      const int tw = static_cast<int>(label.size().width());
      const QRect box(x - tw / 2, y + kTickLength + 1, tw + 1, l.text_height);
      if (box.left() < 0 || box.right() >= w) continue;
      p.setPen(text);
      p.drawStaticText(box.topLeft(), label);
    }
  }

  DrawLabels(p, QPoint(0, 0), event->region());
}

void StripChart::DrawLabels(QPainter& p, QPoint origin, const QRegion& clip) {
  const Layout& l = CurrentLayout();
  p.setFont(l.label_font);
  for (size_t i = 0; i < labels_.size() && i < l.label_rects.size(); ++i) {
    const QRect box = l.label_rects[i].translated(-origin);
    if (labels_[i].text.isEmpty() || !clip.intersects(box)) continue;
    p.setPen(labels_[i].color);
    p.drawStaticText(box.topLeft() + QPoint(1, 0), Text(labels_[i].text, l.label_font));
  }
}

void StripChart::PaintPane(QPainter& p, size_t pane, const QRegion& clip) {
  const Layout& l = CurrentLayout();
  if (pane >= l.panes.size() || l.plot.isEmpty()) return;
  RenderTraces(l);
  const QRect& r = l.panes[pane];
  const int pw = l.plot.width();
  const int a = RingX(image_right_col_ - pw + 1, pw);  // where the oldest column sits
  // Rectangle by rectangle: after a scroll the new columns and a title label far from them
  // make one region.
  for (const QRect& c : clip) {
    for (const QRect& piece : {QRect(0, 0, pw - a, r.height()), QRect(pw - a, 0, a, r.height())}) {
      const QRect part = c & piece;
      if (part.isEmpty()) continue;
      Blit(p, part.topLeft(), traces_image_,
           QRect((part.left() + a) % pw, part.top() + r.top() - l.plot.top(), part.width(), part.height()));
    }
  }
  // The labels that lie over the pane.
  DrawLabels(p, r.topLeft(), clip);
}

const QStaticText& StripChart::Text(const QString& text, const QFont& font) {
  return texts_.Get(text, font, this->font());
}

QRect StripChart::PlotRect() const { return CurrentLayout().plot; }

QRect StripChart::PaneRect(int pane) const {
  const Layout& l = CurrentLayout();
  if (pane < 0 || static_cast<size_t>(pane) >= l.panes.size()) return {};
  return l.panes[static_cast<size_t>(pane)];
}

QPoint StripChart::ZoomArrow(int pane, bool top_edge) const {
  const Layout& l = CurrentLayout();
  if (pane < 0 || static_cast<size_t>(pane) >= l.panes.size()) return {};
  const QRect& r = l.panes[static_cast<size_t>(pane)];
  return {2 + kArrowWidth / 2, top_edge ? r.top() - 1 : r.bottom() + 1};
}

int StripChart::HitArrow(const QPoint& pos, int* edge) const {
  const Layout& l = CurrentLayout();
  if (l.plot.isEmpty() || pos.x() > l.plot.left() + 4) return -1;
  int best = -1;
  int best_distance = kArrowGrab + 1;
  for (size_t k = 0; k < l.panes.size(); ++k) {
    for (bool top_edge : {true, false}) {
      const int d = std::abs(pos.y() - ZoomArrow(static_cast<int>(k), top_edge).y());
      if (d < best_distance) {
        best_distance = d;
        best = static_cast<int>(k);
        *edge = top_edge ? 1 : -1;
      }
    }
  }
  return best;
}

void StripChart::mousePressEvent(QMouseEvent* event) {
  RunHandler([&] {
    if (event->button() != Qt::LeftButton) return;
    int edge = 0;
    const QPoint pos = event->position().toPoint();
    const int pane = HitArrow(pos, &edge);
    if (pane < 0) return;
    zoom_pane_ = pane;
    zoom_edge_ = edge;
    zoom_last_y_ = pos.y();
    scale_valid_ = false;
    update();
  });
}

void StripChart::mouseMoveEvent(QMouseEvent* event) {
  RunHandler([&] {
    const QPoint pos = event->position().toPoint();
    if (zoom_pane_ < 0 || !(event->buttons() & Qt::LeftButton)) {
      int edge = 0;
      if (HitArrow(pos, &edge) >= 0)
        setCursor(Qt::SizeVerCursor);
      else
        unsetCursor();
      return;
    }
    const int dy = pos.y() - zoom_last_y_;
    if (dy == 0) return;
    zoom_last_y_ = pos.y();
    Pane& pn = panes_[static_cast<size_t>(zoom_pane_)];
    const int pixels = std::max(1, CurrentLayout().panes[static_cast<size_t>(zoom_pane_)].height());
    const double per_pixel = (pn.shown_max - pn.shown_min) / pixels;
    // The edge's value follows the mouse: pulling the top arrow down zooms in, up zooms out.
    const double resolution = NiceStep(std::abs(per_pixel)) / 10;
    const double least_span =
        std::max(std::abs(pn.bound_max - pn.bound_min) * 0.01, std::abs(per_pixel) * 4);
    if (zoom_edge_ > 0) {
      double v = std::round((pn.shown_max - dy * per_pixel) / resolution) * resolution;
      const double lo = pn.shown_min + least_span;
      v = std::clamp(v, lo, std::max(lo, pn.bound_max));
      pn.shown_max = v;
    } else {
      double v = std::round((pn.shown_min - dy * per_pixel) / resolution) * resolution;
      const double hi = pn.shown_max - least_span;
      v = std::clamp(v, std::min(hi, pn.bound_min), hi);
      pn.shown_min = v;
    }
    scale_valid_ = false;
    RedrawTraces();
  });
}

void StripChart::hideEvent(QHideEvent* event) {
  zoom_pane_ = -1;  // a zoom drag ends where it got to
  scale_valid_ = false;
  QWidget::hideEvent(event);
}

void StripChart::mouseReleaseEvent(QMouseEvent* event) {
  RunHandler([&] {
    if (event->button() != Qt::LeftButton || zoom_pane_ < 0) return;
    zoom_pane_ = -1;
    scale_valid_ = false;
    update();
  });
}

}  // namespace platform
