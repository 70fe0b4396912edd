#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdHeaters_Click() {}

}  // namespace qmt
