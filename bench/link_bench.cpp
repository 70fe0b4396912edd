// One register read and one register write through the link, over the built simulator library
// loaded as the program loads it and over the in-process board: the cost per access.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "board.h"
#include "link/link.h"
#include "platform/board_library.h"
#include "platform/clock.h"
#include "platform/ui/qt_user_interface.h"
#include "support/scripted_ui.h"

namespace {

// Member order matters here: the link is built from references to the clock and the scripted
// interface, and that interface from the window registry, so each must be declared, and thus
// constructed, before its user.
struct LinkRig {
  explicit LinkRig(platform::BoardLibrary& board) : link(clock, board, ui, QMT_BIN_DIR) {
    link.Interface = qmt::kUSB;
    link.USBDeviceAddr = 0x50;
    // The download runs inside the constructor because the in-process board answers no request
    // until a good firmware load; ok lets the benchmark bodies skip instead of timing failures.
    ok = link.LoadFirmware() == 0;
  }
  platform::SteadyClock clock;
  platform::WindowRegistry windows;
  testing_support::ScriptedUi ui{windows};
  qmt::Link link;
  bool ok = false;
};

platform::BoardLibrary& Library() {
  // Constructed on the first call and kept until the process exits, so loading the library is not
  // part of a timed loop.
  static platform::DynamicBoardLibrary library(platform::kBoardLibraryName, {QMT_BIN_DIR});
  return library;
}

sim::BoardOptions InProcessOptions() {
  sim::BoardOptions o;
  o.keep_trace = false;  // millions of requests
  return o;
}

platform::BoardLibrary& InProcess() {
  // One board serves the read and the write benchmark, so register contents and the request count
  // carry over between them.
  static sim::Board board(InProcessOptions());
  return board;
}

void Read(benchmark::State& state, platform::BoardLibrary& board) {
  LinkRig rig(board);
  if (!rig.ok) {
    state.SkipWithError("firmware did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(rig.link.ReadRegister(0x0B));
  state.SetItemsProcessed(state.iterations());
}

void Write(benchmark::State& state, platform::BoardLibrary& board) {
  LinkRig rig(board);
  if (!rig.ok) {
    state.SkipWithError("firmware did not load");
    return;
  }
  int value = 0;
  // The mask keeps the value within one byte: 255 is followed by 0, and a counter of 300 writes
  // 44.
  for (auto _ : state) rig.link.WriteRegister(0x0B, (value++) & 0xFF);
  state.SetItemsProcessed(state.iterations());
}

void BM_LinkReadRegister_Library(benchmark::State& state) { Read(state, Library()); }
void BM_LinkWriteRegister_Library(benchmark::State& state) { Write(state, Library()); }
void BM_LinkReadRegister_InProcessBoard(benchmark::State& state) { Read(state, InProcess()); }
void BM_LinkWriteRegister_InProcessBoard(benchmark::State& state) { Write(state, InProcess()); }

BENCHMARK(BM_LinkReadRegister_Library);
BENCHMARK(BM_LinkWriteRegister_Library);
BENCHMARK(BM_LinkReadRegister_InProcessBoard);
BENCHMARK(BM_LinkWriteRegister_InProcessBoard);

}  // namespace
