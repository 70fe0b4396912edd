/*
 * Keeps the design of three strip charts in constant tables and applies it to the charts of either
 * window. Design turns the tables into panes, pens and labels; Edit then changes single labels for
 * the QMT4471, so it has to run after Design. Feed walks the same pen tables as Design, which
 * keeps the pen numbers in step. Pens and labels are addressed by their position, so the order of
 * the table entries matters.
 */
#include "monitoring/chart_design.h"

#include <QColor>
#include <span>
#include <vector>

#include "platform/ui/strip_chart.h"

namespace qmt {
namespace {

constexpr const char* kChartToolTip = "Drag the arrows at the edges of this graph to zoom in and out";

struct Rgb {
  int r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kOrange{255, 128, 0};

QColor ToColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The two panes of the combined chart span 0.0 to 0.475 and 0.525 to 1.0, which leaves a gap of
// 0.05 between them. The single-pane versions below use the whole span with the same scale
// numbers.
constexpr platform::StripChart::Pane kTemperaturePane{0.0, 0.475, 0, 100, -55, 127};
constexpr platform::StripChart::Pane kFanPane{0.525, 1.0, 0, 10000, 0, 15000};
constexpr platform::StripChart::Pane kTemperatureOnly{0.0, 1.0, 0, 100, -55, 127};
constexpr platform::StripChart::Pane kFanOnly{0.0, 1.0, 0, 10000, 0, 15000};

// One pen of a chart: channel indexes the six readings, and pane the list of panes given to
// Design. A pen marked qmt4472_only is still created for other devices, but Feed gives it no
// values.
struct PenDesign {
  int channel;
  Rgb color;
  int pane;
  bool qmt4472_only;
};

constexpr PenDesign kTempFanPens[] = {
    {0, kBlue, 0, false},  {1, kRed, 0, false}, {2, kTeal, 0, true},
    {3, kBlue, 1, false},  {4, kRed, 1, true},  {5, kOrange, 0, false},
};
constexpr PenDesign kTempPens[] = {
    {0, kBlue, 0, false}, {1, kRed, 0, false}, {2, kTeal, 0, true}, {5, kOrange, 0, false},
};
// Position and channel differ here: pen 0 draws channel 3 and pen 1 draws channel 4. Both name
// pane 0, since the fan chart has one pane, while the combined chart puts the same channels in
// pane 1.
constexpr PenDesign kFanPens[] = {
    {3, kBlue, 0, false}, {4, kRed, 0, true},
};

// Each label carries two positions, and Design picks the main pair or the big pair by the window.
struct LabelDesign {
  const char* text;
  Rgb color;
  double main_x, main_y;
  double big_x, big_y;
};

// The LabelEdit tables refer to labels by their index in these lists, so inserting or moving an
// entry means renumbering the matching edits.
constexpr LabelDesign kTempFanLabels[] = {
    {"Temperature/THERM%", kBlack, 0.57, 0.08, 0.54, 0.06},
    {"Local", kBlue, 0.97, 0.11, 0.97, 0.08},
    {"Remote1", kRed, 0.98, 0.14, 0.97, 0.10},
    {"Remote2", kTeal, 0.90, 0.18, 0.97, 0.12},
    {"Fan Speed", kBlack, 0.65, 0.54, 0.54, 0.54},
    {"Fan1", kBlue, 0.93, 0.56, 0.97, 0.56},
    {"Fan2", kRed, 0.93, 0.60, 0.97, 0.58},
    {"THERM%", kOrange, 0.90, 0.22, 0.97, 0.14},
};
constexpr LabelDesign kTempLabels[] = {
    {"Temperature/THERM%", kBlack, 0.54, 0.08, 0.54, 0.08},
    {"Local", kBlue, 0.97, 0.11, 0.97, 0.11},
    {"Remote1", kRed, 0.98, 0.14, 0.98, 0.13},
    {"Remote2", kTeal, 0.98, 0.18, 0.98, 0.15},
    {"THERM%", kOrange, 0.91, 0.23, 0.98, 0.17},
};
constexpr LabelDesign kFanLabels[] = {
    {"Fan Speed", kBlack, 0.54, 0.08, 0.54, 0.08},
    {"Fan1", kBlue, 0.98, 0.11, 0.98, 0.11},
    {"Fan2", kRed, 0.98, 0.14, 0.98, 0.13},
};

// QMT4471 label changes, applied in this order.
enum class LabelChange { Text, Y };
// One change to a label that Design has already set up. A Text edit reads only text, and a Y edit
// only the y of the window in question; the other fields are fillers.
struct LabelEdit {
  int label;
  LabelChange change;
  const char* text;  // for Text
  double main_y;     // for Y
  double big_y;
};

// Label 7, THERM%, moves up into the row of the blanked label 3: from 0.22 to 0.18 in the main
// window and from 0.14 to 0.12 in the large one. Fan1 is blanked along with Fan2, so the fan pane
// keeps just its "Fan Speed" heading.
constexpr LabelEdit kTempFan4471[] = {
    {3, LabelChange::Text, "", 0, 0},       {7, LabelChange::Y, nullptr, 0.18, 0.12},
    {2, LabelChange::Text, "Remote", 0, 0}, {5, LabelChange::Text, "", 0, 0},
    {6, LabelChange::Text, "", 0, 0},
};
// THERM% is label 4 in this list, not 7, because the temperature chart has no fan labels before
// it.
constexpr LabelEdit kTemp4471[] = {
    {2, LabelChange::Text, "Remote", 0, 0},
    {3, LabelChange::Text, "", 0, 0},
    {4, LabelChange::Y, nullptr, 0.18, 0.15},
};
constexpr LabelEdit kFan4471[] = {
    {1, LabelChange::Text, "", 0, 0},
    {2, LabelChange::Text, "", 0, 0},
};

// Pens and labels are built in table order because Feed and Edit address them by index later. The
// window affects only the label positions; panes and pens are the same in both.
void Design(platform::StripChart& chart, std::vector<platform::StripChart::Pane> panes,
            std::span<const PenDesign> pens, std::span<const LabelDesign> labels,
            ChartWindow window) {
  chart.SetPanes(std::move(panes));
  std::vector<platform::StripChart::Pen> pen_list;
  for (const PenDesign& p : pens) pen_list.push_back({ToColor(p.color), p.pane});
  chart.SetPens(std::move(pen_list));
  std::vector<platform::StripChart::Label> label_list;
  for (const LabelDesign& l : labels) {
    const bool main = window == ChartWindow::Main;
    label_list.push_back({QString::fromUtf8(l.text), ToColor(l.color), main ? l.main_x : l.big_x,
                          main ? l.main_y : l.big_y});
  }
  chart.SetLabels(std::move(label_list));
  chart.setToolTip(QString::fromUtf8(kChartToolTip));
}

// SetLabelIndex selects the label that the next SetLabelText or SetLabelY acts on, so the calls
// must stay in this order. The edits set fixed values, not offsets, so applying a list again, as
// the large window does on each resize, gives the same result.
void Edit(platform::StripChart& chart, std::span<const LabelEdit> edits, ChartWindow window) {
  for (const LabelEdit& e : edits) {
    chart.SetLabelIndex(static_cast<int16_t>(e.label));
    if (e.change == LabelChange::Text)
      chart.SetLabelText(QString::fromUtf8(e.text));
    else
      chart.SetLabelY(window == ChartWindow::Main ? e.main_y : e.big_y);
  }
}

// The loop index is the pen number, and the table gives the reading it takes. A skipped pen does
// not shift the later ones: with kTempPens and a QMT4471, pen 2 gets nothing and pen 3 still takes
// readings[5].
void Feed(platform::StripChart& chart, std::span<const PenDesign> pens,
          const std::array<float, 6>& readings, bool qmt4472) {
  for (size_t pen = 0; pen < pens.size(); ++pen) {
    if (pens[pen].qmt4472_only && !qmt4472) continue;
    chart.AddValue(static_cast<int16_t>(pen),
                   static_cast<double>(readings[static_cast<size_t>(pens[pen].channel)]));
  }
}

}  // namespace

void DesignStripCharts(platform::StripChart& temp_fan, platform::StripChart& fan,
                       platform::StripChart& temp, ChartWindow window) {
  Design(temp_fan, {kTemperaturePane, kFanPane}, kTempFanPens, kTempFanLabels, window);
  Design(temp, {kTemperatureOnly}, kTempPens, kTempLabels, window);
  Design(fan, {kFanOnly}, kFanPens, kFanLabels, window);
}

void AdaptLabelsToQMT4471(platform::StripChart& temp_fan, platform::StripChart& fan,
                          platform::StripChart& temp, ChartWindow window) {
  Edit(temp_fan, kTempFan4471, window);
  Edit(temp, kTemp4471, window);
  Edit(fan, kFan4471, window);
}

void ShowChartOfGraphType(platform::StripChart& temp_fan, platform::StripChart& fan,
                          platform::StripChart& temp, int16_t graph_type) {
  switch (graph_type) {
    // 1 shows temperature and fans together, 2 the fans and 3 the temperatures; frmGraphOptions
    // stores the same numbers.
    case 1:
      temp_fan.setVisible(true);
      temp.setVisible(false);
      fan.setVisible(false);
      break;
    case 2:
      fan.setVisible(true);
      temp.setVisible(false);
      temp_fan.setVisible(false);
      break;
    case 3:
      temp.setVisible(true);
      fan.setVisible(false);
      temp_fan.setVisible(false);
      break;
    default:
      break;
  }
}

// Visibility is not looked at: the two hidden charts are fed along with the one on show.
void FeedStripCharts(platform::StripChart& temp_fan, platform::StripChart& fan,
                     platform::StripChart& temp, const std::array<float, 6>& readings,
                     const std::string& device_type) {
  const bool qmt4472 = device_type == "QMT4472";
  Feed(temp, kTempPens, readings, qmt4472);
  Feed(temp_fan, kTempFanPens, readings, qmt4472);
  Feed(fan, kFanPens, readings, qmt4472);
}

}  // namespace qmt
