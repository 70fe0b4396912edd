#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/prepared_texts.h"
#include "platform/window_timer.h"

class QPainter;

namespace platform {

// A strip chart: one or two panes of pens over a time-of-day axis labelled "%H %M %S", and
// numbered text labels. A hidden chart keeps a fixed number of points per pen, so its memory
// stays flat; one that is not hidden keeps at least the time it shows, however fast it is fed.
class StripChart : public QWidget {
  Q_OBJECT

 public:
  struct Pane {
    double top = 0;       // fraction of the plot height
    double bottom = 1;    // fraction of the plot height
    double shown_min = 0; // scale shown at first
    double shown_max = 100;
    double bound_min = 0; // how far the user may zoom out
    double bound_max = 100;
  };
  struct Pen {
    QColor color;
    int pane = 0;
  };
  struct Label {
    QString text;
    QColor color;
    double x = 0;  // fraction of the chart's width
    double y = 0;  // fraction of the chart's height from the top
  };

  // Seconds since midnight, for stamping points; the current time of day unless replaced.
  using TimeOfDay = std::function<double()>;

  // The time the chart shows across its width.
  static constexpr double kShownSeconds = 120;
  // Points a pen may hold at most: the shown time at one point a millisecond, and a margin.
  static constexpr size_t kMaxPoints = size_t{1} << 17;

  // `capacity`: the points each pen keeps while the chart is hidden, taken at once.
  explicit StripChart(QWidget* parent = nullptr, size_t capacity = 4096);

  void SetPanes(std::vector<Pane> panes);
  void SetPens(std::vector<Pen> pens);
  void SetLabels(std::vector<Label> labels);
  void SetTimeSource(TimeOfDay now) { now_ = std::move(now); }
  // Points that fall into the newest column asked for wait for the next column; when none
  // comes in time (monitoring stopped), this timer asks for them. A Qt timer unless replaced.
  void SetLateRepaintTimer(std::unique_ptr<WindowTimer> timer);
  WindowTimer& LateRepaintTimer() { return *late_timer_; }

  // The value becomes the newest point of the pen, stamped with the current time.
  void AddValue(int16_t pen, double value);

  void SetLabelIndex(int16_t index) { label_index_ = index; }
  int16_t LabelIndex() const { return label_index_; }
  void SetLabelText(const QString& text);
  QString LabelText() const;
  void SetLabelY(double y);
  double LabelY() const;

  // Inspection.
  size_t PointCount(int pen) const;
  double LastValue(int pen) const;
  size_t capacity() const { return capacity_; }
  const Pane& pane(int i) const { return panes_.at(static_cast<size_t>(i)); }
  // A pen's points, oldest first; times are seconds on the chart's continuous time line (the
  // time of day, carried on past midnight).
  std::vector<double> Values(int pen) const { return Series(pen, false); }
  std::vector<double> Times(int pen) const { return Series(pen, true); }
  // Bytes held for the points of all pens.
  size_t TraceBytes() const;
  // The area under the panes and the pane rectangles; empty, never negative, when the chart
  // is smaller than its margins.
  QRect PlotRect() const;
  QRect PaneRect(int pane) const;
  // Where the arrows that zoom a pane's scale sit: its top (max) and bottom (min) edge.
  QPoint ZoomArrow(int pane, bool top_edge) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class PaneView;
  struct Trace {
    std::vector<double> times;
    std::vector<double> values;
    size_t head = 0;   // index of the oldest point once full
    size_t count = 0;
    uint64_t added = 0;     // points ever added
    uint64_t rendered = 0;  // `added` when the traces image last drew this pen
  };
  struct Layout {
    QSize size;
    QRect plot;
    std::vector<QRect> panes;  // widget coordinates, inside the plot
    double pixels_per_second = 0;
    double time_step = 60;  // seconds between time labels
    int scroll_step = 1;    // columns the picture moves at a time
    int text_height = 0;
    int numbers_right = 0;
    QFont label_font;
    std::vector<QRect> label_rects;
  };

  const Layout& CurrentLayout() const;
  // Puts the opaque pane views over the panes.
  void PlaceViews();
  // A pane's part of the picture, in the pane's own coordinates.
  void PaintPane(QPainter& p, size_t pane, const QRegion& clip);
  // The text labels where they meet the clip, for a painter whose (0, 0) is `origin`.
  void DrawLabels(QPainter& p, QPoint origin, const QRegion& clip);
  // A value's row in a pane, in the pane's own coordinates.
  int RowOf(size_t pane, double value) const;
  // Asks the panes for the columns and rows changed since the last request.
  void RequestRepaint();
  // Starts the wait for the next column, once points wait for it.
  void ArmLateRepaint();
  // The picture is drawn anew: the chart and every pane view are painted whole.
  void RepaintWhole();
  void RedrawTraces();  // traces image drawn anew, and painted whole
  // Room for one more point, keeping what the chart may still show.
  void MakeRoom(Trace& t, double now);
  void Resize(Trace& t, size_t capacity);
  Label* CurrentLabel();  // the one LabelIndex names, or none
  const Label* CurrentLabel() const;
  void Invalidate();  // layout and traces image
  double Stamp();
  int64_t Column(double t) const;
  double RightTime() const;
  int64_t RightColumn(double t) const;  // the column at the plot's right edge
  // The time of the first vertical grid line at or right of the column.
  double FirstTimeLine(const Layout& l, int64_t column) const;
  void RenderTraces(const Layout& l);
  void RenderScale(const Layout& l);
  // Draws columns from_col..to_col, column c at x = c - left_col.
  // `rows`: per pane, the only rows to draw again (pane coordinates); all of them when none.
  void DrawColumns(QImage& image, const Layout& l, int64_t left_col, int64_t from_col, int64_t to_col,
                   const std::vector<std::pair<int, int>>* rows);
  void DrawPaneGrid(QPainter& p, const Layout& l, size_t pane, int64_t left_col, int x_from,
                    int x_to) const;
  static double Point(const Trace& t, size_t i, bool time);
  std::vector<double> Series(int pen, bool time) const;
  int HitArrow(const QPoint& pos, int* edge) const;
  // Text laid out once and drawn many times: shaping it anew on every paint would cost more
  // than all the traces.
  const QStaticText& Text(const QString& text, const QFont& font);

  size_t capacity_;
  std::vector<Pane> panes_;
  std::vector<Pen> pens_;
  std::vector<Trace> traces_;
  std::vector<PaneView*> views_;
  std::vector<Label> labels_;
  int16_t label_index_ = 0;
  TimeOfDay now_;
  int zoom_pane_ = -1;
  int zoom_edge_ = 0;
  int zoom_last_y_ = 0;

  // Continuous time: the time of day plus what keeps it rising across midnight.
  double time_offset_ = 0;
  double last_time_ = 0;
  bool has_time_ = false;

  mutable Layout layout_;
  mutable bool layout_valid_ = false;

  PreparedTexts texts_{400};
  // The scale numbers, ticks and zoom arrows on the left, drawn again only when they change.
  QImage scale_image_;
  bool scale_valid_ = false;
  // The plot area as last drawn: pane backgrounds, grid and traces, as a ring of columns.
  QImage traces_image_;
  bool traces_valid_ = false;
  int64_t image_right_col_ = 0;
  int64_t scheduled_right_col_ = INT64_MIN;
  // The newest column a repaint has been asked for, and the oldest one changed since.
  int64_t requested_col_ = INT64_MIN;
  int64_t dirty_from_col_ = INT64_MAX;
  std::vector<std::pair<int, int>> dirty_rows_;  // per pane, top and bottom, to repaint
  std::vector<std::pair<int, int>> render_rows_;  // and to draw again into the traces image
  bool rows_unknown_ = false;  // points came while hidden: their columns are drawn whole
  bool repaint_queued_ = false;
  std::unique_ptr<WindowTimer> late_timer_;
};

}  // namespace platform
