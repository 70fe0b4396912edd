#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

frmMain::frmMain(Run& run, bool usb_ticked) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  run_.platform.windows.Register(this);
  Form_Load(usb_ticked);
}

frmMain::~frmMain() = default;

void frmMain::closeEvent(QCloseEvent*) {}
void frmMain::BuildLayout() {}
void frmMain::ConnectHandlers() {}

void frmMain::Form_Load(bool) {}
void frmMain::SSTab1_Click(int) {}
void frmMain::cmdEasySetup_Click() {}
void frmMain::cmdAuto_Click() {}
void frmMain::cmdConParam_Click() {}
void frmMain::cmdManual_Click() {}
void frmMain::cmdSetLookups_Click() {}
void frmMain::cmdThermTemp_Click() {}
void frmMain::cmdThermTimer_Click() {}
void frmMain::cmdHeaters_Click() {}
void frmMain::cmdSetUpLog_Click() {}

}  // namespace qmt
