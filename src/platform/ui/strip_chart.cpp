#include "platform/ui/strip_chart.h"

#include <QPainter>
#include <QTime>

namespace platform {

StripChart::StripChart(QWidget* parent, size_t capacity) : QWidget(parent), capacity_(capacity) {
  now_ = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
}

void StripChart::SetPanes(std::vector<Pane> panes) { panes_ = std::move(panes); }

void StripChart::SetPens(std::vector<Pen> pens) {
  pens_ = std::move(pens);
  traces_.assign(pens_.size(), Trace{});
}

void StripChart::SetLabels(std::vector<Label> labels) { labels_ = std::move(labels); }

void StripChart::AddValue(int16_t pen, double value) {
  if (pen < 0 || static_cast<size_t>(pen) >= traces_.size()) return;
  Trace& t = traces_[static_cast<size_t>(pen)];
  t.values.push_back(value);
  t.times.push_back(now_());
  t.count = t.values.size();
}

void StripChart::SetLabelText(const QString& text) {
  if (label_index_ >= 0 && static_cast<size_t>(label_index_) < labels_.size())
    labels_[static_cast<size_t>(label_index_)].text = text;
}

QString StripChart::LabelText() const {
  if (label_index_ >= 0 && static_cast<size_t>(label_index_) < labels_.size())
    return labels_[static_cast<size_t>(label_index_)].text;
  return {};
}

void StripChart::SetLabelY(double y) {
  if (label_index_ >= 0 && static_cast<size_t>(label_index_) < labels_.size())
    labels_[static_cast<size_t>(label_index_)].y = y;
}

double StripChart::LabelY() const {
  if (label_index_ >= 0 && static_cast<size_t>(label_index_) < labels_.size())
    return labels_[static_cast<size_t>(label_index_)].y;
  return 0;
}

size_t StripChart::PointCount(int pen) const {
  return pen >= 0 && static_cast<size_t>(pen) < traces_.size() ? traces_[static_cast<size_t>(pen)].count : 0;
}

double StripChart::LastValue(int pen) const {
  if (PointCount(pen) == 0) return 0;
  return traces_[static_cast<size_t>(pen)].values.back();
}

void StripChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
}

void StripChart::mousePressEvent(QMouseEvent*) {}
void StripChart::mouseMoveEvent(QMouseEvent*) {}
void StripChart::mouseReleaseEvent(QMouseEvent*) {}

}  // namespace platform
