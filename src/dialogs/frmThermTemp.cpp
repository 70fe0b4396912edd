#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdThermTemp_Click() {}

}  // namespace qmt
