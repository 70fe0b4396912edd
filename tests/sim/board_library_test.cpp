/*
 * Loads the built simulator library at run time and drives it through qmt::Link, from firmware
 * load to register and heater transfers. The test then compares the library's trace file with the
 * exact calls expected, so an extra, lost or reordered request fails it even if the values read
 * were right.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/link.h"
#include "platform/board_library.h"
#include "platform/clock.h"
#include "support/scripted_ui.h"

namespace {

namespace fs = std::filesystem;

// The built libUSBFunctions.so, loaded by name as the program loads it. Its board is made from
// the environment on its first call, so the variables are set before anything calls it.
TEST(SimBoardLibrary, BuiltLibraryAnswersThroughTheLink) {
  const fs::path trace = fs::temp_directory_path() / ("qmt_sim_library_" + std::to_string(::getpid()) + ".txt");
  fs::remove(trace);
  const char* names[] = {"QMT_SIM_CHIP", "QMT_SIM_ADDRESS", "QMT_SIM_TRACE", "QMT_SIM_STATIC"};
  setenv("QMT_SIM_CHIP", "QMT4471", 1);
  setenv("QMT_SIM_ADDRESS", "0x51", 1);
  setenv("QMT_SIM_TRACE", trace.c_str(), 1);
  setenv("QMT_SIM_STATIC", "1", 1);

  platform::DynamicBoardLibrary library(platform::kBoardLibraryName, {QMT_BIN_DIR});
  // Stops here on failure, since the calls below need the library's functions.
  ASSERT_TRUE(library.loaded()) << library.error();
  uint8_t buffer[16] = {};
  EXPECT_NE(library.VendorIORequest(0xDF, 0, 0, 0, 0, buffer), 0) << "answers before its firmware";
  for (const char* name : names) unsetenv(name);  // read once, on the first call
  EXPECT_LT(library.LoadFirmWare("/nonexistent/QMT4472FW_v3.Hex"), 0);

  platform::ManualClock clock;
  platform::WindowRegistry windows;
  testing_support::ScriptedUi ui{windows};
  qmt::Link link(clock, library, ui, QMT_BIN_DIR);
  link.Interface = qmt::kUSB;
  ASSERT_EQ(link.LoadFirmware(), 0);
  link.WaitForBoard();

  link.USBDeviceAddr = 0x50;
  // An absent chip reads as 0 with status 0, not as an error, which is why comm_failed is still
  // false at the end.
  EXPECT_EQ(link.ReadRegister(0x3D), 0) << "no chip at 0x50";
  link.USBDeviceAddr = 0x51;
  EXPECT_EQ(link.ReadRegister(0x3D), 0x71);
  // The link packs value and address into the index: 0x77 * 256 + 0x0B is the 0x770B in the trace.
  link.WriteRegister(0x0B, 0x77);
  EXPECT_EQ(link.ReadRegister(0x0B), 0x77);
  // 255 means leave that heater alone, so the second one stays at 0. The first shows up in the
  // trace as 0x23, which is 35.
  link.SetHeaterPWM(35, 255);
  link.ReadHeaterPWM();
  EXPECT_EQ(link.Heaters[0].PWM, 35);
  EXPECT_EQ(link.Heaters[1].PWM, 0);
  EXPECT_FALSE(link.comm_failed());

  std::vector<std::string> lines;
  std::ifstream f(trace);
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  const std::string firmware = std::string(QMT_BIN_DIR) + "/QMT4472FW_v3.Hex";
  // The order matters. A single DF follows the good load, because the board is ready at the first
  // poll.
  const std::vector<std::string> expected = {
      "DF value=0x0 index=0x0 dir=0 len=0 status=1",
      "LoadFirmWare path=/nonexistent/QMT4472FW_v3.Hex result=-1 error=\"no such file\"",
      "LoadFirmWare path=" + firmware + " result=0",
      "DF value=0x0 index=0x0 dir=0 len=0 status=0",
      "DE value=0x50 index=0x3D dir=1 len=1 -> 00 status=0",
      "DE value=0x51 index=0x3D dir=1 len=1 -> 71 status=0",
      "DE value=0x51 index=0x770B dir=0 len=0 status=0",
      "DE value=0x51 index=0xB dir=1 len=1 -> 77 status=0",
      "DB value=0x23 index=0xFF dir=0 len=0 status=0",
      "DA value=0x0 index=0x0 dir=1 len=3 -> 23 00 00 status=0",
  };
  EXPECT_EQ(lines, expected);
  fs::remove(trace);
}

}  // namespace
