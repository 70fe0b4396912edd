#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdManual_Click() {}

}  // namespace qmt
