/*
 * Shows the three strip charts in a window of their own, all at the same place, with GraphType
 * deciding which one is visible. The constructor creates and designs them; each resize then
 * selects the visible chart, fits all three to the window and adapts the labels for a QMT4471.
 * Closing the window clears BigGraphOn in the shared monitoring state.
 */
#include "monitoring/frmBigGraph.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QResizeEvent>
#include <algorithm>

#include "monitoring/chart_design.h"
#include "platform/ui/strip_chart.h"
#include "platform/ui/twips.h"
#include "run.h"

namespace qmt {
namespace {

using platform::kTwipsPerPixel;
constexpr int kMarginTwips = 200;

// A window side in pixels less the margin, never below 0.
int ChartSide(int window_px) {
  const int twips = std::max(0, window_px * kTwipsPerPixel - kMarginTwips);
  // Adding half a pixel's twips before the integer division rounds to the nearest pixel instead of
  // down.
  return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

}  // namespace

frmBigGraph::frmBigGraph(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Graphing");
  stpTempFan = new platform::StripChart(this);
  stpFan = new platform::StripChart(this);
  stpTemp = new platform::StripChart(this);
  for (platform::StripChart* chart : {stpTempFan, stpFan, stpTemp}) {
    chart->move(0, 0);
    chart->SetLateRepaintTimer(run_.platform.make_timer());
  }
  // Has to come before Form_Resize does its work, because the QMT4471 edits address the labels
  // made here by index.
  DesignStripCharts(*stpTempFan, *stpFan, *stpTemp, ChartWindow::BigGraph);
  // Large, but leaving the desktop's edges in reach.
  QSize size(960, 640);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = screen->availableGeometry().size() * 0.85;
  resize(size);
  run_.platform.windows.Register(this);
}

void frmBigGraph::Form_Resize() {
  ShowChartOfGraphType(*stpTempFan, *stpFan, *stpTemp, run_.monitoring.GraphType);
  // A minimised window keeps its charts as they were.
  if (!isMinimized()) {
    const int w = ChartSide(width());
    const int h = ChartSide(height());
    for (platform::StripChart* chart : {stpTemp, stpFan, stpTempFan}) chart->resize(w, h);
  }
  if (run_.link.DeviceType == "QMT4471")
    AdaptLabelsToQMT4471(*stpTempFan, *stpFan, *stpTemp, ChartWindow::BigGraph);
}

void frmBigGraph::Form_Unload() { run_.monitoring.BigGraphOn = false; }

void frmBigGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  platform::RunHandler([&] { Form_Resize(); });
}

void frmBigGraph::closeEvent(QCloseEvent* event) {
  platform::RunHandler([&] { Form_Unload(); });
  event->accept();
}

}  // namespace qmt
