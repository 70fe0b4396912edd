/*
 * Checks how fan speeds pass between RPM and a 16-bit count held in two registers, with count =
 * 4915200 / RPM. Callers name the high register, and the low one sits just below it. Reads take
 * the low register first and writes the high one first, so the tests compare the simulated board's
 * accesses in order as well as the values. The remaining tests cover the linear-mode bit and the
 * codes for fan source names.
 */
#include "registers/fan_speed.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "link/link.h"
#include "support/test_run.h"

namespace {

using testing_support::TestRun;
using Writes = std::vector<std::pair<int, int>>;

// 0x1000 is 4096, and 4915200 / 4096 = 1200. A count of 0 gives 0 RPM instead of a division by
// zero.
TEST(ReadFanRPM, ReadsTheLowRegisterFirstAndRoundsTiesToEven) {
  struct Case {
    uint8_t low, high;
    int32_t rpm;
  } cases[] = {
      {0x00, 0x10, 1200},
      {0x9A, 0x09, 2000},  // 4915200 / 2458 = 1999.67
      {0xFF, 0xFF, 75},
      {0x00, 0x00, 0},
      {0x01, 0x00, 4915200},
  };
  for (const Case& c : cases) {
    TestRun t;
    t.OverUSB();
    t.board->SetRegister(0x4C, c.low);
    t.board->SetRegister(0x4D, c.high);
    EXPECT_EQ(qmt::ReadFanRPM(t.run->link, 0x4D), c.rpm) << int(c.high) << "/" << int(c.low);
    EXPECT_EQ(t.RegisterReads(), (std::vector<int32_t>{0x4C, 0x4D}));
  }
}

// The count is rounded to the nearest whole number, ties to even, and kept at 1 or more. Above
// 65535 the high register holds 255 and the low one 0 in these cases, which makes 65280.
TEST(WriteFanRPM, WritesTheHighRegisterFirst) {
  struct Case {
    int32_t rpm;
    int high, low;
  } cases[] = {
      {1200, 0x10, 0x00},
      {0, 0xFF, 0xFF},        // count 0xFFFF
      {50, 0xFF, 0x00},       // count 98304 does not fit: the high register takes 255
      {75, 0xFF, 0x00},       // count 65536, one above what the pair holds
      {76, 0xFC, 0xA2},       // 64673.68 rounds to 64674
      {2000, 0x09, 0x9A},     // 2457.6 rounds to 2458
      {1966080, 0x00, 0x02},  // 2.5 rounds to 2
      {3276800, 0x00, 0x02},  // 1.5 rounds to 2
      {9830400, 0x00, 0x01},  // 0.5 would round to 0, read back as a stopped fan
      {std::numeric_limits<int32_t>::max(), 0x00, 0x01},
  };
  for (const Case& c : cases) {
    TestRun t;
    t.OverUSB();
    qmt::WriteFanRPM(t.run->link, 0x2B, c.rpm);
    EXPECT_EQ(t.RegisterWrites(), (Writes{{0x2B, c.high}, {0x2A, c.low}})) << c.rpm << " RPM";
    EXPECT_EQ(t.board->Register(0x2B), c.high);
    EXPECT_EQ(t.board->Register(0x2A), c.low);
  }
}

TEST(WriteFanRPM, ZeroReadsBackAsTheSlowestSpeed) {
  TestRun t;
  t.OverUSB();
  // Cleared registers would read as 0 RPM, so the 75 below must come from the write.
  t.board->SetRegister(0x2A, 0);
  t.board->SetRegister(0x2B, 0);
  qmt::WriteFanRPM(t.run->link, 0x2B, 0);
  EXPECT_EQ(qmt::ReadFanRPM(t.run->link, 0x2B), 75);
  // 4915200 / 20000000 is about 0.25, so the count is raised to 1, which reads back as 4915200.
  qmt::WriteFanRPM(t.run->link, 0x2B, 20000000);
  EXPECT_EQ(qmt::ReadFanRPM(t.run->link, 0x2B), 4915200);
}

TEST(WriteFanRPM, RefusesANegativeSpeedBeforeAnyWrite) {
  TestRun t;
  t.OverUSB();
  for (int32_t rpm : {-1, -1200, std::numeric_limits<int32_t>::min()})
    EXPECT_THROW(qmt::WriteFanRPM(t.run->link, 0x2B, rpm), std::domain_error) << rpm;
  // An empty trace shows that the speed is refused before the board is touched.
  EXPECT_TRUE(t.board->trace().empty());
  EXPECT_EQ(t.board->Register(0x2B), 0xFF);
}

TEST(WriteFanRPM, AFailingFirstWriteEndsTheProgramBeforeTheSecond) {
  sim::BoardOptions options = TestRun::StaticBoard();
  // With 0 the very first register write fails.
  options.fail_after = 0;
  TestRun t(options);
  t.OverUSB();
  t.board->SetRegister(0x2A, 0x11);
  t.board->SetRegister(0x2B, 0x22);
  EXPECT_THROW(qmt::WriteFanRPM(t.run->link, 0x2B, 1200), platform::ProgramEnded);
  // The trace keeps the failed attempt although the register still holds 0x22.
  EXPECT_EQ(t.RegisterWrites(), (Writes{{0x2B, 0x10}}));
  EXPECT_EQ(t.board->Register(0x2A), 0x11);
  EXPECT_EQ(t.board->Register(0x2B), 0x22);
  ASSERT_EQ(t.ui.messages.size(), 1u);
  EXPECT_EQ(t.ui.messages[0].text, qmt::kCommFailureText);
}

TEST(IsLinearMode, TestsConfiguration2Bit2) {
  // 0x04 has bit 2 alone set and 0x7B has it clear among other set bits, so neighbouring bits
  // cannot decide the answer.
  for (auto [config2, linear] : {std::pair{0x84, true}, {0x80, false}, {0x04, true}, {0x7B, false}}) {
    TestRun t;
    t.OverUSB();
    t.board->SetRegister(2, static_cast<uint8_t>(config2));
    EXPECT_EQ(qmt::IsLinearMode(t.run->link), linear) << config2;
    EXPECT_EQ(t.RegisterReads(), (std::vector<int32_t>{2}));
  }
}

// Case and spaces count, and unmatched text gives 0, the same code as "Local", so a caller cannot
// tell the two apart.
TEST(FanSourceCode, MatchesTheFourSourcesExactly) {
  struct Case {
    const char* text;
    int32_t code;
  } cases[] = {
      {"Local", 0},  {"Remote1", 1},  {"Remote2", 2},    {"Full Speed", 3}, {"", 0},
      {"local", 0},  {"REMOTE1", 0},  {"Remote2 ", 0},   {" Full Speed", 0}, {"Full speed", 0},
      {"Remote", 0}, {"Remote12", 0}, {"FullSpeed", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qmt::FanSourceCode(c.text), c.code) << '"' << c.text << '"';
}

// Not interchangeable with FanSourceCode: "Remote" is 1 here and 0 there, "Remote1" the other way
// round. Full speed stays 3, leaving 2 unused.
TEST(SingleFanSourceCode, MatchesTheThreeSourcesExactly) {
  struct Case {
    const char* text;
    int32_t code;
  } cases[] = {
      {"Local", 0},   {"Remote", 1},  {"Full Speed", 3}, {"", 0},          {"remote", 0},
      {"Remote1", 0}, {"Remote2", 0}, {"Remote ", 0},    {"Full speed", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qmt::SingleFanSourceCode(c.text), c.code) << '"' << c.text << '"';
}

}  // namespace
