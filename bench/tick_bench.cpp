// One main-timer tick with every display on, on a board that answers at once, so that the
// figure is the program's own work per tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <memory>

#include "main_window/frmMain.h"
#include "platform/board_library.h"
#include "platform/clock.h"
#include "platform/ui/qt_user_interface.h"
#include "platform/window_timer.h"
#include "run.h"
#include "support/scripted_ui.h"

namespace {

// Every register reads 0x41: ALRT set, so the alert refresh makes all three reads.
class InstantBoard final : public platform::BoardLibrary {
 public:
  int16_t VendorIORequest(uint16_t, int32_t, int32_t, uint16_t direction, uint16_t length,
                          uint8_t* buffer) override {
    if (direction == 1 && buffer != nullptr && length > 0) buffer[0] = 0x41;
    return 0;
  }
  int16_t LoadFirmWare(const char*) override { return 0; }
};

struct TickRig {
  TickRig() {
    run = std::make_unique<qmt::Run>(qmt::Platform{
        clock, board, ui,
        [] { return std::make_unique<platform::ManualTimer>(); }, windows, "."});
    qmt::Link& link = run->link;
    link.Interface = qmt::kUSB;
    link.USBDeviceAddr = 0x50;
    link.DeviceType = "QMT4472";
    qmt::MonitoringState& m = run->monitoring;
    m.TimerInterval = 30;
    m.GraphType = 1;
    m.MonitorOn = m.GraphOn = m.LimitMonitorOn = m.BargraphOn = true;
    window = new qmt::frmMain(*run, false);
    run->main_window = window;
    window->SSTab1->setCurrentIndex(2);
    window->SetUpVisualDisplay();
    timer = dynamic_cast<platform::ManualTimer*>(window->tmrMain.get());
    timer->SetEnabled(true);
  }
  ~TickRig() {
    for (QWidget* w : windows.open()) delete w;
  }

  void Tick() {
    clock.Advance(0.030);
    timer->Fire();
  }

  platform::ManualClock clock;
  InstantBoard board;
  platform::WindowRegistry windows;
  testing_support::ScriptedUi ui{windows};
  std::unique_ptr<qmt::Run> run;
  qmt::frmMain* window = nullptr;
  platform::ManualTimer* timer = nullptr;
};

void BM_Tick(benchmark::State& state) {
  TickRig rig;
  for (auto _ : state) rig.Tick();
}
BENCHMARK(BM_Tick);

// The same with the window on screen and the repaints the tick asks for done after it.
void BM_TickAndRepaint(benchmark::State& state) {
  TickRig rig;
  rig.window->resize(900, 650);
  rig.window->show();
  QApplication::processEvents();
  for (auto _ : state) {
    rig.Tick();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_TickAndRepaint);

}  // namespace
