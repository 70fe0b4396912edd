#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdAuto_Click() {}

}  // namespace qmt
