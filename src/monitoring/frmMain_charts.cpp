#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::UpdateStripCharts() {}

}  // namespace qmt
