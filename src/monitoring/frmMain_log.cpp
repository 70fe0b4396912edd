#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::cmdLogData_Click() {}
void frmMain::WriteLogEntry(int32_t) {}
void frmMain::StopLogging() {}

}  // namespace qmt
