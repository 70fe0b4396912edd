#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::UpdateStripCharts() {}
void frmMain::cmdGraphOptions_Click() {}

}  // namespace qmt
