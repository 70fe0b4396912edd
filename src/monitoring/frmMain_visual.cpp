#include "main_window/frmMain.h"

#include "run.h"

namespace qmt {

void frmMain::ReadChannel(int16_t) {}
void frmMain::UpdateAlerts() {}
void frmMain::UpdateGauge() {}
void frmMain::optMeasure_Click(int16_t) {}
void frmMain::SetGaugeLimits(int32_t, int32_t, bool) {}
void frmMain::ApplyGaugeLimits(int16_t) {}
void frmMain::UpdateGaugeBands(int16_t) {}
void frmMain::Limits_PointerChange(int16_t) {}
void frmMain::Limits_PointerMove(int16_t) {}
void frmMain::SetUpVisualDisplay() {}

}  // namespace qmt
