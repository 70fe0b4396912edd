#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdConParam_Click() {}

}  // namespace qmt
