#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::DisplayRegister(int16_t) {}
void frmMain::ShowBits(int32_t) {}
void frmMain::LayoutBitLabels() {}
void frmMain::cmdRead_Click() {}
void frmMain::cmdWrite_Click() {}
void frmMain::cmdRead_KeyDown(int) {}
void frmMain::cmdWrite_KeyDown(int) {}
void frmMain::txtDec_KeyDown(int) {}
void frmMain::txtHex_KeyDown(int) {}
void frmMain::txtDec_Change() {}
void frmMain::txtHex_Change() {}
void frmMain::txtReadAddr_Change() {}
void frmMain::chkContRead_Click() {}
void frmMain::lblBit_Click(int) {}
void frmMain::lblBit_MouseMove(int) {}
void frmMain::TreeView1_NodeClick(QTreeWidgetItem*) {}

}  // namespace qmt
