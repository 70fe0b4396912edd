/*
 * Builds a program run around a simulated board and reads back what was asked of that board. Both
 * use one manual clock, which a test moves by hand. The request helpers filter the board's trace
 * and keep its order.
 */
#include "support/test_run.h"

namespace testing_support {

sim::BoardOptions TestRun::StaticBoard(const std::string& chip) {
  sim::BoardOptions o;
  o.chip = chip;
  o.live = false;
  o.require_firmware = false;
  return o;
}

TestRun::TestRun(sim::BoardOptions options)
    : board(std::make_unique<sim::Board>(std::move(options), &clock)) {
  // The board must already exist, as it is dereferenced here.
  run = std::make_unique<qmt::Run>(qmt::Platform{clock, *board, ui, MakeTimer, windows, QMT_BIN_DIR, UserLocale()});
}

TestRun::~TestRun() {
  // Windows go before the run they point into.
  for (QWidget* w : windows.open()) delete w;
}

std::vector<sim::Request> TestRun::Requests(uint16_t code) const {
  std::vector<sim::Request> out;
  for (const sim::Request& r : board->trace())
    if (r.request == code) out.push_back(r);
  return out;
}

std::vector<int32_t> TestRun::RegisterReads() const {
  std::vector<int32_t> out;
  for (const sim::Request& r : board->trace())
    if (r.request == 0xDE && r.direction == 1) out.push_back(r.index);
  return out;
}

qmt::Link& TestRun::OverUSB(const std::string& chip) {
  qmt::Link& link = run->link;
  link.Interface = qmt::kUSB;
  link.USBDeviceAddr = 0x50;
  if (!chip.empty()) link.DeviceType = chip;
  return link;
}

std::vector<std::pair<int, int>> TestRun::RegisterWrites() const {
  std::vector<std::pair<int, int>> out;
  // The index packs the value above the address: 0x5A2B comes out as (0x2B, 0x5A).
  for (const sim::Request& r : board->trace())
    if (r.request == 0xDE && r.direction == 0) out.emplace_back(r.index & 0xFF, (r.index >> 8) & 0xFF);
  return out;
}

}  // namespace testing_support
