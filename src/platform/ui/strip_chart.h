#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A strip chart: one or two panes of pens over a time-of-day axis labelled "%H %M %S", and
// numbered text labels. Each pen keeps a fixed number of points, so memory stays flat.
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

  explicit StripChart(QWidget* parent = nullptr, size_t capacity = 4096);

  void SetPanes(std::vector<Pane> panes);
  void SetPens(std::vector<Pen> pens);
  void SetLabels(std::vector<Label> labels);
  void SetTimeSource(TimeOfDay now) { now_ = std::move(now); }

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Trace {
    std::vector<double> times;
    std::vector<double> values;
    size_t head = 0;   // index of the oldest point once full
    size_t count = 0;
  };

  size_t capacity_;
  std::vector<Pane> panes_;
  std::vector<Pen> pens_;
  std::vector<Trace> traces_;
  std::vector<Label> labels_;
  int16_t label_index_ = 0;
  TimeOfDay now_;
  int zoom_pane_ = -1;
  int zoom_edge_ = 0;
  int zoom_last_y_ = 0;
};

}  // namespace platform
