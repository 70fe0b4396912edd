/*
 * Shows the chart chosen by the graph type and feeds it the latest readings, in the main window
 * and, while it is on, in the big graph window. Both take the same readings, so they stay in step.
 */
#include "main_window/frmMain.h"

#include "main_window/dialog_opener.h"
#include "monitoring/chart_design.h"
#include "monitoring/frmBigGraph.h"
#include "monitoring/frmGraphOptions.h"
#include "run.h"

namespace qmt {

void frmMain::UpdateStripCharts() {
  const MonitoringState& m = run_.monitoring;
  if (stpTempFan && stpFan && stpTemp) {
    ShowChartOfGraphType(*stpTempFan, *stpFan, *stpTemp, m.GraphType);
    FeedStripCharts(*stpTempFan, *stpFan, *stpTemp, m.Readings, run_.link.DeviceType);
  }
  if (m.BigGraphOn && run_.big_graph) {
    frmBigGraph& big = *run_.big_graph;
    ShowChartOfGraphType(*big.stpTempFan, *big.stpFan, *big.stpTemp, m.GraphType);
    FeedStripCharts(*big.stpTempFan, *big.stpFan, *big.stpTemp, m.Readings, run_.link.DeviceType);
  }
}

void frmMain::cmdGraphOptions_Click() { OpenDialog(run_, run_.graph_options); }

}  // namespace qmt
