/*
 * Tests sim::Board, the simulated USB board, mainly through its two entry points: VendorIORequest
 * for register, heater and ready requests, and LoadFirmWare for the firmware file. A test builds a
 * board from BoardOptions, sends requests and checks status, returned bytes, board state and
 * trace. Status 0 is success, and several options make the board or its chip fail on purpose. A
 * board with default options refuses requests until a firmware file has loaded well, while one
 * made from Plain() answers at once. The last test reads the options from environment variables.
 */
#include "board.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/test_run.h"

namespace {

namespace fs = std::filesystem;

// Static measurements, no firmware needed.
sim::BoardOptions Plain(const std::string& chip = "QMT4472") {
  return testing_support::TestRun::StaticBoard(chip);
}

// A scratch folder per test, removed afterwards.
struct ScratchDir {
  // Must run inside a test body, because current_test_info() is null when no test is running. The
  // process id keeps parallel runs apart, and the first remove_all clears what an earlier run with
  // the same id left behind.
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() /
           ("qmt_sim_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() { fs::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path p = path / name;
    // Binary mode keeps "\n" and "\r\n" just as the test wrote them. The temporary stream closes
    // at the end of the statement, so the file is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path path;
};

// A final line feed adds no empty line, and a file that can't be opened gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(f, line);) out.push_back(line);
  return out;
}

const std::string kShippedFirmware = std::string(QMT_BIN_DIR) + "/QMT4472FW_v3.Hex";

TEST(SimBoardRequests, EachBasicRequestAnswersAsTheProgramRelies) {
  struct Case {
    const char* what;
    uint16_t request;
    // For a register request (0xDE) this is the device address. For a heater set (0xDB) it is the
    // first heater's value, and index is the second's.
    int32_t value;
    // A register write packs data and address here: 0x5522 puts 0x55 into register 0x22, and bits
    // above 15 are dropped, so 0x7FFF3410 puts 0x34 into 0x10. Because the parts are added, -1 *
    // 256 + 0x2B is 0xFFFFFF2B and stores 0xFF, while 5 * 256 + 0x100 is 0x600 and stores 6 in
    // register 0.
    int32_t index;
    // 1 asks for data from the board and 0 sends none back. A direction that doesn't suit the
    // request gives status 2, as an unknown request does.
    uint16_t direction;
    uint16_t length;
    int16_t status;
    // The bytes expected back. Its size also tells where the first untouched byte of the buffer
    // must be.
    std::vector<uint8_t> data;
    // Left empty, this and the next field skip their check.
    std::optional<std::pair<int, int>> register_after;  // (address, value)
    std::optional<std::pair<int, int>> heaters_after;
  };
  const Case cases[] = {
      {"device ID at the chip's address", 0xDE, 0x50, 0x3D, 1, 1, 0, {0x72}, {}, {}},
      {"a register at the chip's address", 0xDE, 0x50, 0x22, 1, 1, 0, {0x11}, {}, {}},
      {"no chip at the other address", 0xDE, 0x51, 0x3D, 1, 1, 0, {0x00}, {}, {}},
      {"read index above 0xFF", 0xDE, 0x50, 0x122, 1, 1, 0, {0x00}, {}, {}},
      {"negative read index", 0xDE, 0x50, -1, 1, 1, 0, {0x00}, {}, {}},
      {"read with no data phase", 0xDE, 0x50, 0x22, 1, 0, 0, {}, {}, {}},
      {"write: value in bits 8..15", 0xDE, 0x50, 0x5522, 0, 0, 0, {}, {{0x22, 0x55}}, {}},
      {"write of -1 to 0x2B", 0xDE, 0x50, -256 + 0x2B, 0, 0, 0, {}, {{0x2B, 0xFF}}, {}},
      {"write index far above 0xFFFF", 0xDE, 0x50, 0x7FFF3410, 0, 0, 0, {}, {{0x10, 0x34}}, {}},
      {"write of 5 to address 0x100", 0xDE, 0x50, 5 * 256 + 0x100, 0, 0, 0, {}, {{0x00, 0x06}}, {}},
      {"write at the other address is ignored", 0xDE, 0x51, 0x5522, 0, 0, 0, {}, {{0x22, 0x11}}, {}},
      {"register request with a bad direction", 0xDE, 0x50, 0x22, 2, 1, 2, {}, {}, {}},
      {"board ready", 0xDF, 0, 0, 0, 0, 0, {}, {}, {}},
      {"heater read", 0xDA, 0, 0, 1, 3, 0, {30, 60, 0}, {}, {}},
      {"heater read of two bytes", 0xDA, 0, 0, 1, 2, 0, {30, 60}, {}, {}},
      {"heater read the wrong way", 0xDA, 0, 0, 0, 3, 2, {}, {}, {}},
      {"heater set", 0xDB, 40, 75, 0, 0, 0, {}, {}, {{40, 75}}},
      {"255 leaves heater 1", 0xDB, 255, 10, 0, 0, 0, {}, {}, {{30, 10}}},
      {"255 leaves heater 2", 0xDB, 0, 255, 0, 0, 0, {}, {}, {{0, 60}}},
      {"255 leaves both", 0xDB, 255, 255, 0, 0, 0, {}, {}, {{30, 60}}},
      {"out of range values are clamped", 0xDB, 256, -3, 0, 0, 0, {}, {}, {{100, 0}}},
      {"254 is clamped, not kept", 0xDB, 254, 101, 0, 0, 0, {}, {}, {{100, 100}}},
      {"unknown request", 0xD0, 0, 0, 1, 1, 2, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a new board, so no write or heater setting carries over. The seeds are not
    // zero, which lets an ignored write be told from one that stored 0.
    sim::Board board(Plain());
    board.SetRegister(0x22, 0x11);
    board.SetHeater(0, 30);
    board.SetHeater(1, 60);
    // The filler shows how far the board wrote. No case expects more than three bytes, so the byte
    // after the data is still one of the four filled here.
    uint8_t buffer[16] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(board.VendorIORequest(c.request, c.value, c.index, c.direction, c.length, buffer), c.status)
        << c.what;
    for (size_t i = 0; i < c.data.size(); ++i) EXPECT_EQ(buffer[i], c.data[i]) << c.what << " byte " << i;
    EXPECT_EQ(buffer[c.data.size()], 0xEE) << c.what << ": more bytes moved than asked";
    if (c.register_after) {
      EXPECT_EQ(board.Register(c.register_after->first), c.register_after->second) << c.what;
    }
    if (c.heaters_after) {
      EXPECT_EQ(board.Heater(0), c.heaters_after->first) << c.what;
      EXPECT_EQ(board.Heater(1), c.heaters_after->second) << c.what;
    }
    // Refused requests are traced too, once each and with the arguments as they were passed.
    ASSERT_EQ(board.trace().size(), 1u) << c.what;
    const sim::Request& r = board.trace()[0];
    EXPECT_EQ(r.request, c.request) << c.what;
    EXPECT_EQ(r.value, c.value) << c.what;
    EXPECT_EQ(r.index, c.index) << c.what;
    EXPECT_EQ(r.direction, c.direction) << c.what;
    EXPECT_EQ(r.length, c.length) << c.what;
    // Holds bytes returned to the caller, so it is empty for writes and for refused requests.
    EXPECT_EQ(r.data, c.data) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
  }
}

TEST(SimBoardRequests, ReadWithoutBufferIsRefusedNotCrashed) {
  sim::Board board(Plain());
  EXPECT_NE(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, nullptr), 0);
  EXPECT_NE(board.VendorIORequest(0xDA, 0, 0, 1, 3, nullptr), 0);
  // A write carries its data in the index and needs no buffer: 0x1234 stores 0x12 in register
  // 0x34.
  EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, 0x1234, 0, 0, nullptr), 0);
  EXPECT_EQ(board.Register(0x34), 0x12);
}

TEST(SimBoardRequests, DeviceIdFollowsChipAndOption) {
  EXPECT_EQ(sim::Board(Plain("QMT4472")).Register(0x3D), 0x72);
  EXPECT_EQ(sim::Board(Plain("QMT4471")).Register(0x3D), 0x71);
  sim::BoardOptions o = Plain("QMT4471");
  // An explicit ID wins over the one that follows from the chip name.
  o.device_id = 0x42;
  EXPECT_EQ(sim::Board(o).Register(0x3D), 0x42);
}

TEST(SimBoardRequests, OtherDeviceAddressCarriesTheChip) {
  sim::BoardOptions o = Plain();
  o.device_address = 0x51;
  sim::Board board(o);
  // Not zero, so that the 0 checked after the first read must have come from the board.
  uint8_t b = 0xEE;
  ASSERT_EQ(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  EXPECT_EQ(b, 0);
  ASSERT_EQ(board.VendorIORequest(0xDE, 0x51, 0x3D, 1, 1, &b), 0);
  EXPECT_EQ(b, 0x72);
  board.VendorIORequest(0xDE, 0x50, 0x4422, 0, 0, &b);
  EXPECT_NE(board.Register(0x22), 0x44);
  board.VendorIORequest(0xDE, 0x51, 0x4422, 0, 0, &b);
  EXPECT_EQ(board.Register(0x22), 0x44);
}

TEST(SimBoardRequests, FailAfterAndNeverReady) {
  sim::BoardOptions o = Plain();
  // The first three requests succeed; the fourth and the later ones fail whatever their kind, the
  // ready request included.
  o.fail_after = 3;
  sim::Board board(o);
  uint8_t b = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0) << i;
  EXPECT_NE(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  EXPECT_NE(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
  EXPECT_NE(board.VendorIORequest(0xDB, 1, 1, 0, 0, &b), 0);
  EXPECT_EQ(board.Heater(0), 0);  // a failed request changes nothing
  EXPECT_TRUE(board.trace().back().data.empty());

  sim::BoardOptions z = Plain();
  // Zero fails the very first request. It is a real setting, distinct from -1, the value when
  // nothing is set.
  z.fail_after = 0;
  EXPECT_NE(sim::Board(z).VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);

  sim::BoardOptions n = Plain();
  // Affects the ready request alone; the register read after the loop still works.
  n.never_ready = true;
  sim::Board never(n);
  for (int i = 0; i < 5; ++i) EXPECT_NE(never.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
  EXPECT_EQ(never.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
}

TEST(SimBoardRequests, LostChipFailsTransfersWhileTheBoardStillAnswersReady) {
  sim::BoardOptions o = Plain();
  // Ready requests count towards the limit although they never fail from it: the DF and the first
  // read use up the two, so the second read is the first to fail.
  o.transfers_fail_after = 2;
  sim::Board board(o);
  uint8_t b = 0;
  EXPECT_EQ(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
  EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  // From the third request on every transfer fails, and a failed one changes nothing.
  EXPECT_NE(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  EXPECT_NE(board.VendorIORequest(0xDE, 0x50, 0x4422, 0, 0, &b), 0);
  EXPECT_NE(board.Register(0x22), 0x44);
  EXPECT_NE(board.VendorIORequest(0xDB, 7, 7, 0, 0, &b), 0);
  EXPECT_EQ(board.Heater(0), 0);
  EXPECT_NE(board.VendorIORequest(0xDA, 0, 0, 1, 3, &b), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0) << i;
}

TEST(SimBoardRequests, ChipIsLostFromTheRequestAfterItsFileAppearsAndStaysLost) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qmt_chip_lost_" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  sim::BoardOptions o = Plain();
  o.chip_lost_file = file.string();
  sim::Board board(o);
  uint8_t b = 0;
  EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  // The temporary stream is closed at the end of this statement, so the file exists before the
  // next request looks for it.
  std::ofstream(file).put('x');
  EXPECT_NE(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  EXPECT_EQ(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
  // Removing the file doesn't bring the chip back: the board remembers the loss, and the heater
  // set below still fails.
  std::filesystem::remove(file);
  EXPECT_NE(board.VendorIORequest(0xDB, 7, 7, 0, 0, &b), 0);
  EXPECT_EQ(board.Heater(0), 0);
}

TEST(SimBoardRequests, LiveChipKeepsItsOwnRegisters) {
  platform::ManualClock clock;
  sim::BoardOptions o = Plain();
  o.live = true;
  sim::Board board(o, &clock);
  uint8_t b = 0;
  // Both helpers share the byte b. The read hands back a copy, so a value kept in a variable isn't
  // changed by later requests.
  auto read = [&](int address) {
    EXPECT_EQ(board.VendorIORequest(0xDE, 0x50, address, 1, 1, &b), 0);
    return b;
  };
  auto write = [&](int address, int value) { board.VendorIORequest(0xDE, 0x50, value * 256 + address, 0, 0, &b); };
  for (int address : {0x3D, 0x3E, 0x3F, 0x4A, 0x4E, 0x4F, 0x50, 0x51}) {
    const uint8_t before = read(address);
    // XOR with 0x5A flips four bits, so the value written differs from the one just read and an
    // accepted write would show.
    write(address, before ^ 0x5A);
    EXPECT_EQ(read(address), before) << std::hex << address;
  }
  write(0x0B, 0x70);
  EXPECT_EQ(read(0x0B), 0x70);
  write(0x14, 0x33);  // no register there
  EXPECT_EQ(read(0x14), 0);

  sim::BoardOptions o71 = o;
  o71.chip = "QMT4471";
  sim::Board small(o71, &clock);
  // Registers that the QMT4472 has and the QMT4471 lacks. The write of 0x40 is dropped, and the
  // read succeeds with 0 instead of failing.
  for (int address : {0x11, 0x13, 0x18, 0x44, 0x45, 0x4C, 0x4D}) {
    small.VendorIORequest(0xDE, 0x50, 0x4000 + address, 0, 0, &b);
    ASSERT_EQ(small.VendorIORequest(0xDE, 0x50, address, 1, 1, &b), 0);
    EXPECT_EQ(b, 0) << "QMT4471 has no register " << std::hex << address;
  }

  // A static board is plain storage: any register reads back what was written.
  sim::Board plain(Plain(), &clock);
  // Takes in 0x14, where neither chip has a register, and 0x3D and 0x4F, which the live chip above
  // doesn't let a write change.
  for (int address : {0x14, 0x3D, 0x41, 0x4F, 0xFF}) {
    plain.VendorIORequest(0xDE, 0x50, 0x6600 + address, 0, 0, &b);
    EXPECT_EQ(plain.Register(address), 0x66) << std::hex << address;
  }
}

TEST(SimBoardFirmware, ValidatesTheIntelHexFile) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string text;
    int16_t result;
  };
  // The bytes of an Intel HEX record, checksum included, add up to 0 modulo 256: 04 + 02 + 40 + BA
  // is 0x100. The records with a wrong count (B9), an unknown type (F6) or data in the end record
  // (FF) have correct checksums, so what gets them refused is the fault under test. A file needs
  // both a data record and the end record to count as complete.
  const Case cases[] = {
      {"good records, LF ends", ":0400000002004000BA\n:00000001FF\n", 0},
      {"good records, CR LF ends, blank line", ":020000040000FA\r\n\r\n:0400000002004000BA\r\n:00000001FF\r\n", 0},
      {"lower-case digits", ":0400000002004000ba\n:00000001ff\n", 0},
      {"bad checksum", ":0400000002004000BB\n:00000001FF\n", sim::kFirmwareChecksum},
      {"no end record", ":0400000002004000BA\n", sim::kFirmwareIncomplete},
      {"only the end record", ":00000001FF\n", sim::kFirmwareIncomplete},
      {"empty file", "", sim::kFirmwareIncomplete},
      {"line without colon", "0400000002004000BA\n:00000001FF\n", sim::kFirmwareMalformed},
      {"odd number of digits", ":0400000002004000B\n:00000001FF\n", sim::kFirmwareMalformed},
      {"count does not match", ":0500000002004000B9\n:00000001FF\n", sim::kFirmwareMalformed},
      {"not hex", ":04000000020040G0BA\n:00000001FF\n", sim::kFirmwareMalformed},
      {"unknown record type", ":0000000AF6\n:0400000002004000BA\n:00000001FF\n", sim::kFirmwareMalformed},
      {"end record with data", ":0400000002004000BA\n:01000001FFFF\n", sim::kFirmwareMalformed},
      {"text file", "QMT4472 firmware\n", sim::kFirmwareMalformed},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Default options, so the board starts without firmware and firmware_loaded() reflects this
    // one load.
    sim::Board board(sim::BoardOptions{});
    const std::string path = dir.Write("fw" + std::to_string(n++) + ".Hex", c.text);
    EXPECT_EQ(board.LoadFirmWare(path.c_str()), c.result) << c.what << ": " << board.firmware_error();
    EXPECT_EQ(board.firmware_loaded(), c.result == 0) << c.what;
  }

  sim::Board board(sim::BoardOptions{});
  EXPECT_EQ(board.LoadFirmWare((dir.path / "missing.Hex").string().c_str()), sim::kFirmwareMissing);
  EXPECT_EQ(board.LoadFirmWare(nullptr), sim::kFirmwareMissing);
  EXPECT_EQ(board.LoadFirmWare(dir.path.string().c_str()), sim::kFirmwareMissing);  // a folder
  EXPECT_EQ(board.LoadFirmWare(kShippedFirmware.c_str()), 0) << board.firmware_error();
  // Failed attempts are listed as well, even the one with a null path: four calls, four entries.
  EXPECT_EQ(board.firmware_loads().size(), 4u);
  EXPECT_EQ(board.firmware_loads().back(), kShippedFirmware);
}

TEST(SimBoardFirmware, RequestsFailUntilAGoodLoad) {
  ScratchDir dir;
  sim::Board board(sim::BoardOptions{});
  uint8_t b = 0;
  EXPECT_NE(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  EXPECT_NE(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
  // The bytes add up to 0xFF, not 0x100, so the checksum is wrong and the board stays without
  // firmware.
  EXPECT_LT(board.LoadFirmWare(dir.Write("bad.Hex", ":00000001FE\n").c_str()), 0);
  EXPECT_NE(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);

  ASSERT_EQ(board.LoadFirmWare(kShippedFirmware.c_str()), 0);
  EXPECT_EQ(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
  ASSERT_EQ(board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, &b), 0);
  EXPECT_EQ(b, 0x72);

  // A later bad load leaves the board without firmware.
  EXPECT_LT(board.LoadFirmWare(dir.Write("bad2.Hex", "junk").c_str()), 0);
  EXPECT_NE(board.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);

  sim::BoardOptions refusing;
  // Refuses even the shipped file, which loads well on the boards above, and has its own result
  // code.
  refusing.firmware_fails = true;
  sim::Board refused(refusing);
  EXPECT_EQ(refused.LoadFirmWare(kShippedFirmware.c_str()), sim::kFirmwareRefused);
  EXPECT_NE(refused.VendorIORequest(0xDF, 0, 0, 0, 0, &b), 0);
}

TEST(SimBoardTrace, FileGetsOneLinePerCall) {
  ScratchDir dir;
  sim::BoardOptions o;
  o.trace_path = (dir.path / "trace.txt").string();
  // Turns off the list kept in memory, so trace() stays empty below and the file is the one
  // record.
  o.keep_trace = false;
  const std::string bad = dir.Write("bad.Hex", ":0400000002004000BB\n:00000001FF\n");
  {
    // The inner scope destroys this board before the contents are compared and before a second
    // board opens the same file.
    sim::Board board(o);
    uint8_t buf[3] = {};
    board.VendorIORequest(0xDF, 0, 0, 0, 0, buf);
    board.LoadFirmWare(bad.c_str());
    board.LoadFirmWare(kShippedFirmware.c_str());
    board.VendorIORequest(0xDE, 0x50, 0x3D, 1, 1, buf);
    board.VendorIORequest(0xDE, 0x50, -256 + 0x2B, 0, 0, buf);
    board.VendorIORequest(0xDB, 20, 255, 0, 0, buf);
    board.VendorIORequest(0xDA, 0, 0, 1, 3, buf);
    EXPECT_TRUE(board.trace().empty());
    // Flushed as it goes: readable while the board still exists.
    EXPECT_EQ(Lines(o.trace_path).size(), 7u);
  }
  // Calls appear in order with numbers in hex. The index -256 + 0x2B shows as unsigned 32 bits,
  // 0xFFFFFF2B. The heater set of 20 and 255 reads back as 14 00 00, since 20 is 0x14 and 255 left
  // the second heater at 0.
  const std::vector<std::string> expected = {
      "DF value=0x0 index=0x0 dir=0 len=0 status=1",
      "LoadFirmWare path=" + bad + " result=-3 error=\"checksum mismatch in line 1\"",
      "LoadFirmWare path=" + kShippedFirmware + " result=0",
      "DE value=0x50 index=0x3D dir=1 len=1 -> 72 status=0",
      "DE value=0x50 index=0xFFFFFF2B dir=0 len=0 status=0",
      "DB value=0x14 index=0xFF dir=0 len=0 status=0",
      "DA value=0x0 index=0x0 dir=1 len=3 -> 14 00 00 status=0",
  };
  EXPECT_EQ(Lines(o.trace_path), expected);

  // A second board appends.
  { sim::Board(o).VendorIORequest(0xDF, 0, 0, 0, 0, nullptr); }
  EXPECT_EQ(Lines(o.trace_path).size(), 8u);
}

TEST(SimBoardOptions, EnvironmentIsParsedSafely) {
  struct Case {
    const char* variable;
    const char* text;
    std::function<bool(const sim::BoardOptions&)> holds;
  };
  using O = const sim::BoardOptions&;
  // Text that can't be used falls back to the default instead of stopping the program: address
  // 0x80 gives 0x50, a 20-digit count gives -1, and ID 256 doesn't fit a byte and stays unset.
  // Chip names may have spaces around them, be in lower case or lack the "QMT". A leading zero
  // doesn't mean octal, so "010" is 10. QMT_SIM_STATIC works in reverse: "1" makes live false.
  const Case cases[] = {
      {"QMT_SIM_CHIP", "QMT4471", [](O o) { return o.chip == "QMT4471"; }},
      {"QMT_SIM_CHIP", " qmt4471 ", [](O o) { return o.chip == "QMT4471"; }},
      {"QMT_SIM_CHIP", "4471", [](O o) { return o.chip == "QMT4471"; }},
      {"QMT_SIM_CHIP", "QMT4473", [](O o) { return o.chip == "QMT4472"; }},
      {"QMT_SIM_ADDRESS", "0x51", [](O o) { return o.device_address == 0x51; }},
      {"QMT_SIM_ADDRESS", "81", [](O o) { return o.device_address == 81; }},
      {"QMT_SIM_ADDRESS", "0x80", [](O o) { return o.device_address == 0x50; }},
      {"QMT_SIM_ADDRESS", "-1", [](O o) { return o.device_address == 0x50; }},
      {"QMT_SIM_ADDRESS", "0x5z", [](O o) { return o.device_address == 0x50; }},
      {"QMT_SIM_ADDRESS", "", [](O o) { return o.device_address == 0x50; }},
      {"QMT_SIM_FIRMWARE_FAIL", "1", [](O o) { return o.firmware_fails; }},
      {"QMT_SIM_FIRMWARE_FAIL", "yes", [](O o) { return o.firmware_fails; }},
      {"QMT_SIM_FIRMWARE_FAIL", "2", [](O o) { return !o.firmware_fails; }},
      {"QMT_SIM_NEVER_READY", "TRUE", [](O o) { return o.never_ready; }},
      {"QMT_SIM_NEVER_READY", "0", [](O o) { return !o.never_ready; }},
      {"QMT_SIM_FAIL_AFTER", "25", [](O o) { return o.fail_after == 25; }},
      {"QMT_SIM_FAIL_AFTER", "010", [](O o) { return o.fail_after == 10; }},
      {"QMT_SIM_FAIL_AFTER", "0", [](O o) { return o.fail_after == 0; }},
      {"QMT_SIM_FAIL_AFTER", "-5", [](O o) { return o.fail_after == -1; }},
      {"QMT_SIM_FAIL_AFTER", "99999999999999999999", [](O o) { return o.fail_after == -1; }},
      {"QMT_SIM_FAIL_AFTER", "12abc", [](O o) { return o.fail_after == -1; }},
      {"QMT_SIM_TRANSFERS_FAIL_AFTER", "6", [](O o) { return o.transfers_fail_after == 6; }},
      {"QMT_SIM_TRANSFERS_FAIL_AFTER", "six", [](O o) { return o.transfers_fail_after == -1; }},
      {"QMT_SIM_CHIP_LOST_FILE", "/tmp/gone", [](O o) { return o.chip_lost_file == "/tmp/gone"; }},
      {"QMT_SIM_DEVICE_ID", "0x71", [](O o) { return o.device_id == 0x71; }},
      {"QMT_SIM_DEVICE_ID", "256", [](O o) { return !o.device_id.has_value(); }},
      {"QMT_SIM_TRACE", "/tmp/t.txt", [](O o) { return o.trace_path == "/tmp/t.txt"; }},
      {"QMT_SIM_TRACE", "  ", [](O o) { return o.trace_path.empty(); }},
      {"QMT_SIM_STATIC", "1", [](O o) { return !o.live; }},
      {"QMT_SIM_STATIC", "0", [](O o) { return o.live; }},
      {"QMT_SIM_STATIC", "maybe", [](O o) { return o.live; }},
  };
  for (const Case& c : cases) {
    // The lookup function stands in for getenv, so exactly one variable is set in each case and
    // the environment of the test process has no influence.
    const sim::BoardOptions o = sim::BoardOptions::FromEnvironment([&](const char* name) -> const char* {
      return std::string(name) == c.variable ? c.text : nullptr;
    });
    EXPECT_TRUE(c.holds(o)) << c.variable << "=\"" << c.text << "\"";
  }

  // With nothing set, the result is a live QMT4472 at 0x50 that needs firmware and has no failure
  // count.
  const sim::BoardOptions none = sim::BoardOptions::FromEnvironment([](const char*) -> const char* { return nullptr; });
  EXPECT_EQ(none.chip, "QMT4472");
  EXPECT_EQ(none.device_address, 0x50);
  EXPECT_EQ(none.fail_after, -1);
  EXPECT_TRUE(none.live);
  EXPECT_TRUE(none.require_firmware);
  EXPECT_FALSE(none.keep_trace);  // the library's trace goes to the file only
}

}  // namespace
