#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/frmAutoControl.h"
#include "main_window/dialog_opener.h"
#include "support/test_run.h"

namespace auto_control_test {

// The Auto-Control Response dialog on the in-process static board, over USB, with the graph
// range of the hand-over. Configuration2 picks the bank: 0x8C one 8-point table, 0x84 two 4-point
// tables (the QMT4471 always has one 8-point table).
struct AutoControlRun {
  explicit AutoControlRun(const std::string& chip = "QMT4472", int config2 = 0x8C)
      : t(testing_support::TestRun::StaticBoard(chip)) {
    qmt::Link& link = t.OverUSB(chip);
    t.run->dialogs.RPMRange = 8000;
    Set(2, config2);
    link.RegisterWritten(2);
    t.board->ClearTrace();
  }

  void Set(int address, int value) { t.board->SetRegister(address, static_cast<uint8_t>(value)); }
  int Reg(int address) const { return t.board->Register(address); }
  // Point i's registers: the temperature plus 64, and the tach count of the pair.
  void SetPoint(int i, int temp, int count) {
    Set(0x22 + i, temp + 64);
    Set(0x2A + 2 * i, count & 0xFF);
    Set(0x2B + 2 * i, (count >> 8) & 0xFF);
  }
  // Points as (temperature, RPM), each count the whole part of 4915200 / RPM, at most 0xFFFF;
  // 0 RPM is the count 0.
  void SetPoints(const std::vector<std::pair<int, int>>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
      const int rpm = points[i].second;
      SetPoint(static_cast<int>(i), points[i].first, rpm == 0 ? 0 : std::min(0xFFFF, 4915200 / rpm));
    }
  }

  qmt::frmAutoControl* Open() { return qmt::OpenDialog(*t.run, t.run->auto_control); }
  static void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Every register access since the trace was cleared, in order: "R 22" or "W 2B=10".
  std::vector<std::string> Accesses() const {
    std::vector<std::string> out;
    char text[16];
    for (const sim::Request& r : t.board->trace()) {
      if (r.request != 0xDE) continue;
      if (r.direction == 1) std::snprintf(text, sizeof text, "R %02X", r.index & 0xFF);
      else std::snprintf(text, sizeof text, "W %02X=%02X", r.index & 0xFF, (r.index >> 8) & 0xFF);
      out.emplace_back(text);
    }
    return out;
  }

  static std::string Hex(const char* prefix, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return prefix + std::string(text);
  }

  qmt::DialogsState& banks() { return t.run->dialogs; }

  testing_support::TestRun t;
};

}  // namespace auto_control_test
