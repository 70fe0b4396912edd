#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "board.h"
#include "platform/clock.h"
#include "registers/reg_map.h"

namespace {

// A live board on a hand-moved clock, reached through its requests as the program reaches it.
struct LiveBoard {
  explicit LiveBoard(const std::string& chip = "QMT4472") : board(Options(chip), &clock) {}

  static sim::BoardOptions Options(const std::string& chip) {
    sim::BoardOptions o;
    o.chip = chip;
    o.require_firmware = false;
    o.keep_trace = false;
    return o;
  }

  int Read(int address) {
    uint8_t b = 0;
    EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, address, 1, 1, &b), 0);
    return b;
  }
  void Write(int address, int value) {
    uint8_t b = 0;
    EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, value * 256 + address, 0, 0, &b), 0);
  }
  void WriteCount(int low, int count) {
    Write(low + 1, count >> 8);
    Write(low, count & 0xFF);
  }
  void Heaters(int h1, int h2) {
    uint8_t b = 0;
    EXPECT_EQ(board.VendorIORequest(0xDB, h1, h2, 0, 0, &b), 0);
  }
  // Moves time on; the board steps when it is next asked.
  void Wait(double seconds) { clock.Advance(seconds); }
  double Temperature(int channel) {
    const int low = Read(0x40 + 2 * channel);
    return (low >> 3) / 32.0 + (Read(0x41 + 2 * channel) - 64);
  }
  int Tach(int fan) {
    const int low = Read(0x4A + 2 * fan);
    return low | (Read(0x4B + 2 * fan) << 8);
  }
  double Rpm(int fan) {
    const int count = Tach(fan);
    return count == 0xFFFF || count == 0 ? 0.0 : 4915200.0 / count;
  }

  platform::ManualClock clock;
  sim::Board board;
};

constexpr int Degrees(int celsius) { return celsius + 64; }
int Count(double rpm) { return static_cast<int>(std::lround(4915200.0 / rpm)); }

TEST(SimChipModel, PowerOnValuesAndRegisterMapAgreeWithTheCatalogue) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    const bool small = std::string(chip) == "QMT4471";
    sim::BoardOptions o = LiveBoard::Options(chip);
    o.live = false;  // no conversion over the power-on values
    const sim::Board board(o);
    std::set<int> listed;
    for (const qmt::RegEntry& e : qmt::CatalogueFor(chip)) {
      listed.insert(e.Address);
      const int expected = e.Address == 0x3D ? (small ? 0x71 : 0x72) : e.DefaultValue;
      EXPECT_EQ(board.Register(e.Address), expected) << chip << " " << e.Name;
    }
    ASSERT_FALSE(listed.empty());
    for (int a = 0; a < 256; ++a)
      EXPECT_EQ(sim::Board::ChipHasRegister(small, a), listed.count(a) == 1) << chip << " address " << a;
  }
}

TEST(SimChipModel, TemperaturesSettleTowardWhatTheHeatersAdd) {
  LiveBoard b;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.Temperature(c), 25.0, 0.25) << c;

  b.Heaters(100, 0);  // heater 1 sits by the chip
  double last = b.Temperature(0);
  for (int i = 0; i < 8; ++i) {
    b.Wait(2.5);
    const double now = b.Temperature(0);
    EXPECT_GT(now, last) << "rising at " << (i + 1) * 2.5 << " s";
    last = now;
  }
  // 20 s is one time constant of the local sensor: 63 % of the 65 degrees the heater adds.
  EXPECT_NEAR(last, 25.0 + 65.0 * (1 - std::exp(-1.0)), 1.0);
  EXPECT_LT(b.Temperature(1), 35.0);

  b.Wait(400);
  EXPECT_NEAR(b.Temperature(0), 90.0, 0.25);
  EXPECT_NEAR(b.Temperature(1), 40.0, 0.25);
  EXPECT_NEAR(b.Temperature(2), 35.0, 0.25);

  b.Heaters(255, 100);  // heater 1 stays on; heater 2 by the remote diodes
  b.Wait(400);
  EXPECT_NEAR(b.Temperature(0), 105.0, 0.25);
  EXPECT_NEAR(b.Temperature(1), 100.0, 0.25);
  EXPECT_NEAR(b.Temperature(2), 90.0, 0.25);

  b.Heaters(0, 0);
  b.Wait(3600);  // a long gap settles in one step
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.Temperature(c), 25.0, 0.25) << c;
  // Readings move by noise only, a fraction of a degree.
  double low = 1e9, high = -1e9;
  for (int i = 0; i < 40; ++i) {
    b.Wait(0.125);
    const double t = b.Temperature(0);
    low = std::min(low, t);
    high = std::max(high, t);
  }
  EXPECT_GT(high, low);
  EXPECT_LT(high - low, 0.25);
}

TEST(SimChipModel, StandbyHoldsTheMeasurementRegisters) {
  LiveBoard b;
  b.Write(0x01, 0x00);  // MON/SB clear
  const int high = b.Read(0x41);
  b.Heaters(100, 100);
  b.Wait(120);
  EXPECT_EQ(b.Read(0x41), high);
  EXPECT_EQ(b.Read(0x43), Degrees(25));
  EXPECT_EQ(b.Read(0x51), 0);

  b.Write(0x01, 0x01);
  b.Wait(0.2);
  EXPECT_GT(b.Temperature(0), 85.0) << "the chip was warming all along";
}

TEST(SimChipModel, TachFollowsTheManualSpeed) {
  LiveBoard b;
  EXPECT_EQ(b.Tach(0), 0xFFFF) << "power-on speed 0xFFFF: stopped";
  b.WriteCount(0x2A, Count(3000));
  b.WriteCount(0x2C, Count(6000));
  b.Wait(0.5);
  EXPECT_LT(b.Rpm(0), 3000 * 0.5) << "a fan takes its time";
  b.Wait(15);
  EXPECT_NEAR(b.Rpm(0), 3000, 30);
  EXPECT_NEAR(b.Rpm(1), 6000, 60);
  EXPECT_EQ(b.Read(0x51), 0) << "fans on speed: no fan alert";

  b.WriteCount(0x2A, 0xFFFF);  // 0 RPM
  b.Wait(15);
  EXPECT_EQ(b.Tach(0), 0xFFFF);
  EXPECT_EQ(b.Read(0x51) & 0xC0, 0) << "a fan asked to stop is not stalled";

  // More than the fan can do: it runs flat out and raises F1A.
  b.WriteCount(0x2A, Count(15000));
  b.Wait(15);
  EXPECT_NEAR(b.Rpm(0), 12000, 120);
  EXPECT_EQ(b.Read(0x51), 0x40 | 0x01);

  LiveBoard small("QMT4471");
  small.WriteCount(0x2A, Count(3000));
  small.WriteCount(0x2C, Count(6000));
  small.Wait(15);
  EXPECT_NEAR(small.Rpm(0), 3000, 30);
  EXPECT_EQ(small.Read(0x4C), 0);
  EXPECT_EQ(small.Read(0x4D), 0);
}

TEST(SimChipModel, AutomaticModeFollowsTheLookupTable) {
  LiveBoard b;
  b.Write(0x01, 0x81);  // lookup table, monitoring
  b.Write(0x02, 0x88);  // one 8-point table, discrete steps
  b.Write(0x07, 0x00);  // both fans follow Local
  b.Write(0x22, Degrees(30));
  b.Write(0x23, Degrees(50));
  b.WriteCount(0x2A, Count(2000));
  b.WriteCount(0x2C, Count(6000));
  b.Wait(15);
  EXPECT_EQ(b.Tach(0), 0xFFFF) << "below the first point the fan stops";

  b.Heaters(15, 0);  // Local settles near 34.75
  b.Wait(300);
  EXPECT_NEAR(b.Rpm(0), 2000, 20);
  EXPECT_NEAR(b.Rpm(1), 2000, 20);

  b.Write(0x02, 0x8C);  // linear between the points
  b.Wait(15);
  const double linear = 2000 + 4000 * (b.Temperature(0) - 30) / 20;
  EXPECT_NEAR(b.Rpm(0), linear, 60);

  b.Write(0x02, 0x88);
  b.Heaters(50, 0);  // Local settles near 57.5
  b.Wait(300);
  EXPECT_NEAR(b.Rpm(0), 6000, 60);

  // Cooling: the step down waits for the lookup hysteresis (5 degrees below 50).
  b.Heaters(0, 0);
  b.Wait(8);
  ASSERT_LT(b.Temperature(0), 48.5);
  ASSERT_GT(b.Temperature(0), 45.5);
  EXPECT_GT(b.Rpm(0), 5500);
  b.Wait(15);
  EXPECT_NEAR(b.Rpm(0), 2000, 100);

  // Sources: Fan2 at full speed, Fan1 from Remote1 (at 25: below the first point).
  b.Wait(300);
  b.Write(0x07, 0x0D);
  b.Wait(15);
  EXPECT_EQ(b.Tach(0), 0xFFFF);
  EXPECT_NEAR(b.Rpm(1), 12000, 120);

  // Two 4-point tables: Fan2 takes points 5 to 8.
  b.Write(0x02, 0x80);
  b.Write(0x07, 0x00);
  b.Write(0x26, Degrees(0));
  b.WriteCount(0x32, Count(4000));
  b.Wait(15);
  EXPECT_EQ(b.Tach(0), 0xFFFF) << "Fan1 still below point 1";
  EXPECT_NEAR(b.Rpm(1), 4000, 40);
}

TEST(SimChipModel, StatusBitsFollowTheLimitsAndAlrtSumsThem) {
  LiveBoard b;
  EXPECT_EQ(b.Read(0x4F), 0);
  EXPECT_EQ(b.Read(0x50), 0);
  EXPECT_EQ(b.Read(0x51), 0);

  b.Write(0x0B, Degrees(40));  // Local high
  b.Write(0x0D, Degrees(50));  // Local THERM
  b.Write(0x0E, Degrees(40));  // Remote1 high, not reached
  b.Heaters(50, 0);            // Local near 57.5, Remote1 near 32.5
  b.Wait(300);
  EXPECT_EQ(b.Read(0x4F), 0x80) << "LH";
  EXPECT_EQ(b.Read(0x50), 0x80) << "LT";
  EXPECT_EQ(b.Read(0x51), 0x01) << "ALRT";

  // THERM on-time counts only with the timer on and Local THERM events enabled.
  EXPECT_EQ(b.Read(0x4E), 0);
  b.Write(0x04, 0x51);  // 8 s window, Local events
  b.Write(0x19, 128);   // THERM % limit near 50 %
  b.Wait(4);
  EXPECT_EQ(b.Read(0x4E), 0) << "the THERM timer is off";
  b.Write(0x04, 0x56);  // events of the other channels only
  b.Write(0x01, 0x05);  // timer on
  b.Wait(4);
  EXPECT_EQ(b.Read(0x4E), 0) << "Local THERM events are off";
  b.Write(0x04, 0x51);
  b.Wait(4);
  const int part = b.Read(0x4E);
  EXPECT_NEAR(part, 255 * (1 - std::exp(-0.5)), 8);
  b.Wait(60);
  EXPECT_EQ(b.Read(0x4E), 255);
  EXPECT_EQ(b.Read(0x50), 0x90) << "LT and %T";

  b.Heaters(0, 0);
  b.Wait(300);
  EXPECT_EQ(b.Read(0x4E), 0) << "decays once THERM is off";
  EXPECT_EQ(b.Read(0x4F), 0);
  EXPECT_EQ(b.Read(0x50), 0);
  EXPECT_EQ(b.Read(0x51), 0);

  // A low-limit alert sets its status bit; the power-on Mask1 (0x52) keeps it off ALRT.
  b.Write(0x0C, Degrees(30));
  b.Wait(1);
  EXPECT_EQ(b.Read(0x4F), 0x40) << "LL";
  EXPECT_EQ(b.Read(0x51), 0);
  b.Write(0x08, 0x00);
  b.Wait(1);
  EXPECT_EQ(b.Read(0x51), 0x01);
}

TEST(SimChipModel, ThermHysteresisHoldsTheThermBit) {
  LiveBoard b;
  b.Write(0x10, Degrees(60));  // Remote1 THERM
  b.Write(0x1A, 10);
  b.Heaters(0, 100);           // Remote1 near 85
  b.Wait(300);
  ASSERT_EQ(b.Read(0x50) & 0x40, 0x40);
  b.Heaters(0, 45);            // Remote1 near 52: below the limit, within the hysteresis
  b.Wait(300);
  EXPECT_EQ(b.Read(0x50) & 0x40, 0x40);
  b.Write(0x1A, 2);
  b.Wait(1);
  EXPECT_EQ(b.Read(0x50) & 0x40, 0);
}

TEST(SimChipModel, Qmt4471HasNoRemote2) {
  LiveBoard b("QMT4471");
  b.Heaters(100, 100);
  b.Wait(300);
  EXPECT_EQ(b.Read(0x44), 0);
  EXPECT_EQ(b.Read(0x45), 0);
  EXPECT_GT(b.Temperature(1), 90.0);
  // Remote1 high (0x8B, 75) and THERM (0x95, 85) are passed; no Remote2 bit appears.
  EXPECT_EQ(b.Read(0x4F), 0xA0);
  EXPECT_EQ(b.Read(0x50), 0xC0);
}

TEST(SimChipModel, StaticBoardKeepsWhatTestsSet) {
  platform::ManualClock clock;
  sim::BoardOptions o = LiveBoard::Options("QMT4472");
  o.live = false;
  sim::Board board(o, &clock);
  board.SetRegister(0x41, Degrees(60));
  board.SetRegister(0x4F, 0xFF);
  uint8_t buf[3] = {};
  board.VendorIORequest(0xDB, 100, 100, 0, 0, buf);
  clock.Advance(600);
  board.VendorIORequest(0xDE, 0x50, 0x41, 1, 1, buf);
  EXPECT_EQ(buf[0], Degrees(60));
  board.VendorIORequest(0xDE, 0x50, 0x4F, 1, 1, buf);
  EXPECT_EQ(buf[0], 0xFF);
}

}  // namespace
