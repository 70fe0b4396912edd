#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdThermTimer_Click() {}

}  // namespace qmt
