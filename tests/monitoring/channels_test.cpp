/*
 * Checks how ReadChannel turns raw register values into readings: channels 0 to 2 are
 * temperatures, 3 and 4 fan speeds, 5 the THERM percentage. Each test sets the registers, reads
 * one channel and compares the stored reading and the exact order of register reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monitoring/monitor_fixture.h"

namespace {

using monitoring_test::MonitorRun;

TEST(ReadChannel, TemperatureIsTheRealDivisionWithTheChipStepRoundedToTwoDecimals) {
  struct Case {
    int high;
    int low;
    float celsius;
    const char* why;
  } cases[] = {
      {0x40, 0x60, .37f, "12 x 0.031215 = .37458; the 1/32 step would give .38"},
      {0x40, 0x07, .03f, "7 / 8 is a real division; a shift would give 0"},
      {0x3F, 0x80, -.5f, "-1 + .49944"},
      {64, 0, 0.0f, "64 is 0 degrees"},
      {0, 0, -64.0f, "high below 64 is negative"},
      {255, 0xF8, 191.97f, "191.967665"},
      {0x59, 0x00, 25.0f, "a whole degree"},
  };
  for (const Case& c : cases) {
    for (int16_t channel = 0; channel < 3; ++channel) {
      MonitorRun r;
      // The pairs follow one another, so channel 2 uses 0x44 and 0x45.
      const int low_register = 0x40 + 2 * channel;
      r.Set(low_register, c.low);
      r.Set(low_register + 1, c.high);
      r.w->ReadChannel(channel);
      EXPECT_EQ(r.mon().Readings[static_cast<size_t>(channel)], c.celsius)
          << "channel " << channel << ": " << c.why;
      EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{low_register, low_register + 1}))
          << "low register first";
    }
  }
}

TEST(ReadChannel, ThermOnTimeIsThePercentageUnrounded) {
  struct Case {
    int value;
    float percent;
  } cases[] = {{0, 0.0f}, {128, 50.19608f}, {255, 100.0f}, {1, 0.3921569f}};
  // The percentage is value x 100 / 255, so 128 gives 50.19608. It isn't rounded, hence the
  // comparison with a small tolerance.
  for (const Case& c : cases) {
    MonitorRun r;
    r.Set(0x4E, c.value);
    r.w->ReadChannel(5);
    EXPECT_FLOAT_EQ(r.mon().Readings[5], c.percent) << c.value;
    EXPECT_EQ(r.t.RegisterReads(), std::vector<int32_t>{0x4E});
  }
}

TEST(ReadChannel, FansReadTheTachPairLowFirst) {
  struct Case {
    int16_t channel;
    int low_register;
    int count;
    float rpm;
  } cases[] = {
      {3, 0x4A, 0x0400, 4800.0f},
      {4, 0x4C, 0x0400, 4800.0f},
      {3, 0x4A, 0x0000, 0.0f},
      {4, 0x4C, 0xFFFF, 75.0f},
  };
  for (const Case& c : cases) {
    MonitorRun r;
    r.Set(c.low_register, c.count & 0xFF);
    r.Set(c.low_register + 1, c.count >> 8);
    r.w->ReadChannel(c.channel);
    EXPECT_EQ(r.mon().Readings[static_cast<size_t>(c.channel)], c.rpm) << c.count;
    EXPECT_EQ(r.t.RegisterReads(), (std::vector<int32_t>{c.low_register, c.low_register + 1}));
  }
}

TEST(ReadChannel, TheSingleRemoteChipSkipsRemote2AndFan2AndOutOfRangeChannelsReadNothing) {
  MonitorRun r("QMT4471");
  r.Set(0x44, 0x80);
  r.Set(0x45, 0x50);
  r.Set(0x4C, 0x00);
  r.Set(0x4D, 0x04);
  // Distinct values in every slot reveal any reading that is overwritten or reset. Channels 2 and
  // 4 have plausible register contents, so a skipped channel can't be mistaken for a zero result.
  r.mon().Readings = {1, 2, 3, 4, 5, 6};
  for (int16_t channel : {2, 4, -1, 6}) r.w->ReadChannel(channel);
  EXPECT_TRUE(r.t.RegisterReads().empty());
  EXPECT_EQ(r.mon().Readings, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));

  r.Set(0x42, 0x00);
  r.Set(0x43, 0x50);
  r.w->ReadChannel(1);
  // 0x50 is 80, and 80 - 64 = 16.
  EXPECT_EQ(r.mon().Readings[1], 16.0f) << "its one remote channel is still read";
}

}  // namespace
