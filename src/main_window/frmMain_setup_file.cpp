#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::cmdSaveRegs_Click() {}
void frmMain::cmdRecallRegs_Click() {}

}  // namespace qmt
