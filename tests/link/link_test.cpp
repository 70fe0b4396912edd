/*
 * Checks what qmt::Link sends to the board for register, heater, firmware and board-ready
 * operations, and how it reacts to the answers. Most tests drive one Link over a scripted board, a
 * clock the tests own and a scripted user interface, then compare the recorded calls, the hook
 * counters and the elapsed clock time. The call log and the counters accumulate within a test, so
 * a test clears the log before it counts again. The last two tests put the link on the simulated
 * board instead, to show that real firmware loading and register storage agree with it.
 */
#include "link/link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_run.h"

namespace {

using testing_support::TestRun;

// A board that answers from a script and records every call, for the link's own tests.
class ScriptedBoard final : public platform::BoardLibrary {
 public:
  struct Call {
    uint16_t request;
    int32_t value;
    int32_t index;
    uint16_t direction;
    uint16_t length;
  };

  int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                          uint16_t length, uint8_t* buffer) override {
    calls.push_back({request, value, index, direction, length});
    // Copies no more than the caller asked for, so a request of length 0 leaves the buffer
    // untouched and a short answer leaves the remaining bytes as they were.
    for (size_t i = 0; i < length && i < answer.size(); ++i) buffer[i] = answer[i];
    // With ready_after at 4, tries 1 to 4 return 1 and the fifth returns 0; with -1 the first test
    // fails and the counter does not move. Returning here also keeps the fail flag from affecting
    // 0xDF requests.
    if (request == 0xDF) return ready_after >= 0 && ++ready_tries > ready_after ? 0 : 1;
    return fail ? 1 : 0;
  }
  int16_t LoadFirmWare(const char* path) override {
    firmware_path = path;
    return firmware_result;
  }

  std::vector<Call> calls;
  std::vector<uint8_t> answer{0};
  bool fail = false;
  int ready_after = 0;  // tries that fail before one succeeds; -1 never
  int ready_tries = 0;
  int16_t firmware_result = 0;
  std::string firmware_path;
};

struct LinkFixture : ::testing::Test {
  // The clock, board and user interface are declared before the link because members are built in
  // this order and the link is constructed from them.
  platform::ManualClock clock;
  ScriptedBoard board;
  platform::WindowRegistry windows;
  testing_support::ScriptedUi ui{windows};
  qmt::Link link{clock, board, ui, "/opt/eval"};
  int auto_disabled = 0;
  int manual_disabled = 0;

  LinkFixture() {
    link.Interface = qmt::kUSB;
    link.USBDeviceAddr = 0x50;
    // The hooks only count, so a test can tell which of the two a register write led to.
    link.hooks.DisableAutoButtons = [this] { ++auto_disabled; };
    link.hooks.DisableManualButton = [this] { ++manual_disabled; };
  }
};

TEST_F(LinkFixture, RequestArgumentsFollowTheBoardProtocol) {
  struct Case {
    const char* what;
    int32_t address;
    int32_t value;
    // The expected index packs the value above the address: value * 256 + address. Writing 300 to
    // 0x22 is clamped to 255 and gives 0xFF22; writing -1 to 0x2B gives -213, which is 0xFFFFFF2B.
    // Address 0x100 with value 5 gives 0x600, the address spilling into the value's bits.
    int32_t index;
  } writes[] = {
      {"value above 255 is written as 255", 0x22, 300, 255 * 256 + 0x22},
      {"-1 puts 0xFF in bits 8..15", 0x2B, -1, static_cast<int32_t>(0xFFFFFF2Bu)},
      {"an address above 0xFF is not reduced", 0x100, 5, 5 * 256 + 0x100},
      {"zero", 0x05, 0, 0x05},
      // value * 256 does not fit 32 bits: the low 32 bits of the wide result go out.
      {"a very negative value", 0x10, -20000000, static_cast<int32_t>(static_cast<uint32_t>(
                                                     static_cast<uint64_t>(-20000000LL * 256 + 0x10)))},
  };
  for (const Case& c : writes) {
    board.calls.clear();
    link.WriteRegister(c.address, c.value);
    // One call is expected because none of these addresses has a read-back after the write, as
    // 0x01 does.
    ASSERT_EQ(board.calls.size(), 1u) << c.what;
    const auto& call = board.calls[0];
    EXPECT_EQ(call.request, 0xDE) << c.what;
    EXPECT_EQ(call.value, 0x50) << c.what;
    EXPECT_EQ(call.index, c.index) << c.what;
    EXPECT_EQ(call.direction, 0) << c.what;
    EXPECT_EQ(call.length, 0) << c.what;
  }

  board.calls.clear();
  board.answer = {0x72};
  EXPECT_EQ(link.ReadRegister(0x3D), 0x72);
  ASSERT_EQ(board.calls.size(), 1u);
  EXPECT_EQ(board.calls[0].request, 0xDE);
  EXPECT_EQ(board.calls[0].index, 0x3D);
  EXPECT_EQ(board.calls[0].direction, 1);
  EXPECT_EQ(board.calls[0].length, 1);

  // The read's address goes out as given.
  board.calls.clear();
  link.ReadRegister(0x1234);
  EXPECT_EQ(board.calls[0].index, 0x1234);
}

TEST_F(LinkFixture, LinksOtherThanUsbSendNothing) {
  link.Interface = qmt::kSMBus;
  link.SMBusDelayOn = true;
  link.SMBusDelay = 20;
  const double before = clock.Now();
  EXPECT_EQ(link.ReadRegister(0x3D), 0);
  EXPECT_GT(clock.Now(), before + 0.02);  // the SMBus wait follows the access
  link.WriteRegister(0x05, 1);
  EXPECT_TRUE(board.calls.empty());

  link.Interface = qmt::kNoLink;
  // SMBusDelayOn is still set here, so an unchanged clock shows that without a link the delay is
  // skipped too.
  const double now = clock.Now();
  EXPECT_EQ(link.ReadRegister(0x3D), 0);
  link.WriteRegister(0x01, 0);  // still runs the post-write hook, whose read gives 0
  EXPECT_TRUE(board.calls.empty());
  EXPECT_EQ(clock.Now(), now);
  EXPECT_EQ(auto_disabled, 1);
}

TEST_F(LinkFixture, PostWriteHookReadsBackAndDisablesButtons) {
  board.answer = {0x00};
  link.WriteRegister(0x01, 0);
  ASSERT_EQ(board.calls.size(), 2u);
  EXPECT_EQ(board.calls[0].index, 1);  // the write
  EXPECT_EQ(board.calls[1].direction, 1);
  EXPECT_EQ(board.calls[1].index, 1);  // the read-back
  EXPECT_EQ(auto_disabled, 1);
  EXPECT_EQ(manual_disabled, 0);

  // Bit 7 of the read-back picks the hook: 0x00 above disabled the auto buttons, 0x80 disables the
  // manual one. The counters are not reset, so auto_disabled must stay at 1.
  board.answer = {0x80};
  link.RegisterWritten(1);
  EXPECT_EQ(manual_disabled, 1);
  EXPECT_EQ(auto_disabled, 1);

  board.calls.clear();
  link.RegisterWritten(3);
  ASSERT_EQ(board.calls.size(), 1u);
  EXPECT_EQ(board.calls[0].index, 3);
  board.calls.clear();
  // Register 0x19 has no follow-up, so nothing is read back.
  link.RegisterWritten(0x19);
  EXPECT_TRUE(board.calls.empty());
}

TEST_F(LinkFixture, LookupTableModeFollowsConfiguration2ExceptOnTheQMT4471) {
  struct Case {
    const char* chip;
    uint8_t config2;
    bool lut8;
  } cases[] = {
      {"QMT4472", 0x08, true}, {"QMT4472", 0xF7, false}, {"QMT4471", 0x00, true}, {"QMT4471", 0x08, true},
  };
  // The cases share one link, so the order matters: 0xF7, every bit except 0x08, must turn the
  // flag off, and the QMT4471 must then turn it on again although its register reads 0x00.
  for (const Case& c : cases) {
    link.DeviceType = c.chip;
    board.answer = {c.config2};
    link.RegisterWritten(2);
    EXPECT_EQ(link.LUT8Point, c.lut8) << c.chip << " " << int{c.config2};
  }
}

TEST_F(LinkFixture, BoardReadyWaitTriesUpToAThousandTimes) {
  struct Case {
    int ready_after;
    bool firmware_failed;
    int16_t interface;
    size_t requests;
  } cases[] = {
      {0, false, qmt::kUSB, 1}, {4, false, qmt::kUSB, 5}, {-1, false, qmt::kUSB, 1000},
      {0, true, qmt::kUSB, 0},  {0, false, qmt::kSMBus, 0},
  };
  for (const Case& c : cases) {
    board.calls.clear();
    board.ready_after = c.ready_after;
    // The counter must restart, or tries left over from the previous case would make the board
    // ready too early.
    board.ready_tries = 0;
    link.FirmwareFailed = c.firmware_failed;
    link.Interface = c.interface;
    const double start = clock.Now();
    link.WaitForBoard();
    EXPECT_EQ(board.calls.size(), c.requests);
    // Every try is followed by 0.2 s, the successful one included.
    EXPECT_GE(clock.Now() - start, 0.2 * static_cast<double>(c.requests));
    // Allows 0.01 s of overshoot per try: five tries must take from 1.0 to 1.05 s. The 1e-9 keeps
    // the strict comparison true when no request is made and the clock stands still.
    EXPECT_LT(clock.Now() - start, 0.2 * static_cast<double>(c.requests) + 0.01 * static_cast<double>(c.requests) + 1e-9);
    for (const auto& call : board.calls) {
      EXPECT_EQ(call.request, 0xDF);
      EXPECT_EQ(call.value, 0);
      EXPECT_EQ(call.index, 0);
    }
  }
  // Running out of tries, as in the case with 1000 requests, is not reported to the user.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LinkFixture, HeaterRequests) {
  board.answer = {40, 75, 9};
  link.ReadHeaterPWM();
  EXPECT_EQ(link.Heaters[0].PWM, 40);
  EXPECT_EQ(link.Heaters[1].PWM, 75);
  ASSERT_EQ(board.calls.size(), 1u);
  EXPECT_EQ(board.calls[0].request, 0xDA);
  EXPECT_EQ(board.calls[0].direction, 1);
  // Three bytes are requested, and the first two become the PWM values of heaters 0 and 1.
  EXPECT_EQ(board.calls[0].length, 3);

  // The heater requests go to the board whatever the link.
  link.Interface = qmt::kSMBus;
  link.SetHeaterPWM(30, 255);
  ASSERT_EQ(board.calls.size(), 2u);
  EXPECT_EQ(board.calls[1].request, 0xDB);
  // Unlike a register write, the two heater values travel in separate arguments and are not packed
  // into the index.
  EXPECT_EQ(board.calls[1].value, 30);
  EXPECT_EQ(board.calls[1].index, 255);
  EXPECT_EQ(board.calls[1].direction, 0);
}

TEST_F(LinkFixture, FirmwarePathIsHandedOverWholeOrNotAtAll) {
  EXPECT_EQ(link.LoadFirmware(), 0);
  EXPECT_EQ(link.FirmwarePath, "/opt/eval/QMT4472FW_v3.Hex");
  EXPECT_EQ(board.firmware_path, "/opt/eval/QMT4472FW_v3.Hex");
  // The path is 26 characters long, so index 26 holds the terminator.
  EXPECT_EQ(link.FirmwarePathZ[26], 0);

  // Non-ASCII characters go over as the file system's bytes.
  ASSERT_TRUE(link.CopyPathToBytes("C:\\\xC3\xA9val"));
  EXPECT_EQ(link.FirmwarePathZ[3], 0xC3);
  EXPECT_EQ(link.FirmwarePathZ[4], 0xA9);
  EXPECT_EQ(link.FirmwarePathZ[8], 0);

  // 512 characters is a length that still fits, with the terminator at index 512.
  EXPECT_TRUE(link.CopyPathToBytes(std::string(512, 'a')));
  EXPECT_EQ(link.FirmwarePathZ[512], 0);

  // A path that would not fit is a failed download, never a cut path.
  qmt::Link long_link{clock, board, ui, std::string(600, 'x')};
  // The earlier load left its path here; clearing it lets the last check show that the board was
  // not handed any path.
  board.firmware_path.clear();
  EXPECT_LT(long_link.LoadFirmware(), 0);
  EXPECT_TRUE(board.firmware_path.empty());
}

TEST_F(LinkFixture, CommunicationFailureShowsOneMessageAndStopsTheCaller) {
  int before_failure = 0;
  // The nested failure has to be caught inside the hook, otherwise it would leave the hook before
  // the first failure is fully handled. The count of 1 below shows that the hook is not entered
  // again.
  link.hooks.BeforeCommFailure = [&] {
    ++before_failure;
    // A second failure while shutting down adds no second message.
    EXPECT_THROW(link.ReadRegister(0x01), platform::ProgramEnded);
  };
  board.fail = true;
  bool went_on = false;
  EXPECT_THROW(
      {
        link.WriteRegister(0x01, 0);
        went_on = true;
      },
      platform::ProgramEnded);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(before_failure, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Communication Failure - Check USB connections");
  EXPECT_EQ(ui.messages[0].icon, platform::MsgIcon::Critical);
  EXPECT_EQ(ui.messages[0].title, "QMT4471/72 Evaluation Software");
  EXPECT_EQ(ui.close_all_calls, 1);
  EXPECT_EQ(ui.end_calls, 1);
  // The failed write's hook never ran.
  EXPECT_EQ(auto_disabled, 0);

  // The board still fails, and a later request of another kind ends the caller again without a
  // second message.
  EXPECT_THROW(link.ReadHeaterPWM(), platform::ProgramEnded);
  EXPECT_EQ(ui.messages.size(), 1u);
}

// The board opens the firmware by the bytes it is handed, so a folder whose name is not plain
// ASCII must still find the file.
TEST(LinkOnSimulatedBoard, FirmwareLoadsFromAFolderWithAnAccentedName) {
  namespace fs = std::filesystem;
  // The space after the second escape matters: a hex digit directly behind it, such as the e of
  // eval, would be read as part of the escape.
  const fs::path folder = fs::path(testing::TempDir()) / "caf\xC3\xA9 eval";
  fs::create_directories(folder);
  // Overwriting lets the test run again when an earlier run stopped before removing the folder.
  fs::copy_file(fs::path(QMT_BIN_DIR) / qmt::kFirmwareFileName, folder / qmt::kFirmwareFileName,
                fs::copy_options::overwrite_existing);

  platform::ManualClock clock;
  sim::Board board(TestRun::StaticBoard(), &clock);
  board.options().require_firmware = true;
  platform::WindowRegistry windows;
  testing_support::ScriptedUi ui{windows};
  qmt::Link link{clock, board, ui, folder.string()};
  EXPECT_EQ(link.LoadFirmware(), 0) << board.firmware_error();
  EXPECT_TRUE(board.firmware_loaded());
  fs::remove_all(folder);
}

// The simulated board in process: a write lands in the chip and reads back.
TEST(LinkOnSimulatedBoard, WriteThenReadBack) {
  TestRun t;
  t.OverUSB();
  t.run->link.WriteRegister(0x0B, 0x90);
  EXPECT_EQ(t.run->link.ReadRegister(0x0B), 0x90);
  // Looks at the chip's register directly, so the value is known to have arrived there and not
  // just to be echoed by the link.
  EXPECT_EQ(t.board->Register(0x0B), 0x90);
}

}  // namespace
