#include "main_window/frmMain.h"

namespace qmt {

void frmMain::cmdSetLookups_Click() {}

}  // namespace qmt
