#pragma once

#include <string>

#include "main_window/frmMain.h"
#include "support/test_run.h"

namespace monitoring_test {

// A main window on the in-process static board, linked over USB to the chip in use, with an
// empty trace.
struct MonitorRun {
  explicit MonitorRun(const std::string& chip = "QMT4472")
      : t(testing_support::TestRun::StaticBoard(chip)) {
    t.OverUSB(chip);
    w = new qmt::frmMain(*t.run, false);
    t.run->main_window = w;
    t.board->ClearTrace();
  }

  void Set(int address, int value) { t.board->SetRegister(address, static_cast<uint8_t>(value)); }
  qmt::MonitoringState& mon() { return t.run->monitoring; }

  testing_support::TestRun t;
  qmt::frmMain* w = nullptr;
};

}  // namespace monitoring_test
