#pragma once

#include <QLocale>
#include <memory>
#include <string>
#include <vector>

#include "board.h"
#include "platform/clock.h"
#include "platform/ui/qt_user_interface.h"
#include "platform/window_timer.h"
#include "run.h"
#include "support/scripted_ui.h"

namespace testing_support {

// A fresh run in process: manual clock, in-process simulated board (static measurements,
// firmware not required unless asked), scripted desktop and hand-fired timers.
struct TestRun {
  TestRun() : TestRun(StaticBoard()) {}
  explicit TestRun(sim::BoardOptions options);
  ~TestRun();

  static sim::BoardOptions StaticBoard(const std::string& chip = "QMT4472");
  // The user's locale of every test run unless a test sets its own: one that writes decimals
  // with a point, whatever the machine's own locale.
  static QLocale UserLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

  // The program's timers: each ticks only when a test fires it.
  static std::unique_ptr<platform::WindowTimer> MakeTimer() { return std::make_unique<platform::ManualTimer>(); }
  // The link over USB to the chip at 0x50, as a search that found it there leaves it; the chip
  // model is set only when named.
  qmt::Link& OverUSB(const std::string& chip = {});
  // Board requests of one code since the trace was last cleared.
  std::vector<sim::Request> Requests(uint16_t code) const;
  // Register reads (0xDE, direction 1) as their addresses.
  std::vector<int32_t> RegisterReads() const;
  // Register writes as (address, value) from the index.
  std::vector<std::pair<int, int>> RegisterWrites() const;

  platform::ManualClock clock;
  std::unique_ptr<sim::Board> board;
  platform::WindowRegistry windows;
  ScriptedUi ui{windows};
  std::unique_ptr<qmt::Run> run;
};

}  // namespace testing_support
