#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::tmrMain_Timer() {}

}  // namespace qmt
