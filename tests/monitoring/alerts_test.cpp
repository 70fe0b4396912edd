/*
 * Checks how UpdateAlerts turns the three status registers into six alert lamps. Register 0x51 is
 * read first, and its bit 0 decides whether 0x4F and 0x50 are read at all. The tests set the
 * registers, call the method and compare both the lamps and the order of reads.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "monitoring/monitor_fixture.h"
#include "platform/ui/indicator_lamp.h"

namespace {

using monitoring_test::MonitorRun;
using Lamps = std::array<bool, 6>;

Lamps LampsOf(const qmt::frmMain& w) {
  Lamps out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = w.tglAlert[i]->Value();
  return out;
}

void LightAll(qmt::frmMain& w) {
  for (platform::IndicatorLamp* lamp : w.tglAlert) lamp->SetValue(true);
}

TEST(UpdateAlerts, AlrtClearReadsOnlyStatus3AndClearsEveryLamp) {
  // The other two registers are filled with ones, so reading them by mistake would light lamps.
  MonitorRun r;
  r.Set(0x51, 0xF0);  // fan bits set, ALRT clear
  r.Set(0x4F, 0xFF);
  r.Set(0x50, 0xFF);
  // All lamps start lit, so the empty result proves that they were cleared and not merely left
  // alone.
  LightAll(*r.w);
  r.w->UpdateAlerts();
  EXPECT_EQ(r.t.RegisterReads(), std::vector<int32_t>{0x51});
  EXPECT_EQ(LampsOf(*r.w), Lamps{});
}

TEST(UpdateAlerts, EachStatusBitLightsItsChannelsLamp) {
  struct Bit {
    int address;
    int bit;
    int lamp;  // -1: drives no lamp
  } bits[] = {
      {0x4F, 7, 0}, {0x4F, 6, 0}, {0x4F, 5, 1}, {0x4F, 4, 1},  {0x4F, 3, 1},  {0x4F, 2, 2},
      {0x4F, 1, 2}, {0x4F, 0, 2}, {0x50, 7, 0}, {0x50, 6, 1},  {0x50, 5, 2},  {0x50, 4, 5},
      {0x50, 3, -1}, {0x50, 2, -1}, {0x50, 1, -1}, {0x50, 0, -1}, {0x51, 7, 3}, {0x51, 6, 3},
      {0x51, 5, 4}, {0x51, 4, 4}, {0x51, 3, -1}, {0x51, 2, -1}, {0x51, 1, -1},
  };
  // Bit 0 of 0x51 is missing from the table because it has to be set in every case.
  for (const Bit& b : bits) {
    MonitorRun r;
    r.Set(0x4F, 0);
    r.Set(0x50, 0);
    r.Set(0x51, 0x01);
    // For 0x51 this overwrites the value set just before, so bit 0 is put back in. Bit 7, for
    // example, gives 0x81 and lights lamp 3; 0x80 alone would end the update early.
    r.Set(b.address, (b.address == 0x51 ? 0x01 : 0) | (1 << b.bit));
    LightAll(*r.w);
    r.w->UpdateAlerts();
    Lamps expected{};
    if (b.lamp >= 0) expected[static_cast<size_t>(b.lamp)] = true;
    EXPECT_EQ(LampsOf(*r.w), expected) << std::hex << b.address << " bit " << b.bit;
    EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{0x51, 0x4F, 0x50}));
  }
}

TEST(UpdateAlerts, CombinedStatusAndTheLampsTheSingleRemoteLayoutHides) {
  struct Case {
    const char* chip;
    int status1, status2, status3;
    Lamps lamps;
  } cases[] = {
      {"QMT4472", 0x00, 0x10, 0x01, {false, false, false, false, false, true}},
      {"QMT4472", 0x00, 0x09, 0x01, {}},
      {"QMT4472", 0xFF, 0xFF, 0xFF, {true, true, true, true, true, true}},
      {"QMT4471", 0x07, 0x00, 0x31, {false, false, true, false, true, false}},
  };
  for (const Case& c : cases) {
    MonitorRun r(c.chip);
    r.mon().TimerInterval = 30;
    r.w->SetUpVisualDisplay();
    r.Set(0x4F, c.status1);
    r.Set(0x50, c.status2);
    r.Set(0x51, c.status3);
    r.w->UpdateAlerts();
    EXPECT_EQ(LampsOf(*r.w), c.lamps) << c.chip << " " << std::hex << c.status1 << " " << c.status2
                                      << " " << c.status3;
  }
}

}  // namespace
