#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/board_library.h"
#include "platform/clock.h"
#include "platform/user_interface.h"

namespace qmt {

// Request codes of the evaluation board.
inline constexpr uint16_t kRegisterRequest = 0xDE;
inline constexpr uint16_t kBoardReadyRequest = 0xDF;
inline constexpr uint16_t kHeaterReadRequest = 0xDA;
inline constexpr uint16_t kHeaterSetRequest = 0xDB;

// Values of Interface.
inline constexpr int16_t kSMBus = 0;
inline constexpr int16_t kUSB = 2;
inline constexpr int16_t kNoLink = -1;

inline constexpr const char* kFirmwareFileName = "QMT4472FW_v3.Hex";
inline constexpr const char* kCommFailureText = "Communication Failure - Check USB connections";

// One board heater: its PWM and its software sweep.
struct HeaterRamp {
  int32_t PWM = 0;
  int16_t SWControl = 0;
  int32_t From = 0;
  int32_t To = 0;
  int16_t Increment = 0;
  int16_t Interval = 0;
  int16_t StartPending = 0;
  int16_t Rising = 0;
};

// How the link reaches the windows.
struct LinkHooks {
  // Configuration1 read back with bit 7 clear: cmdAuto and cmdSetLookups off.
  std::function<void()> DisableAutoButtons;
  // Configuration1 read back with bit 7 set: cmdManual off.
  std::function<void()> DisableManualButton;
  // First thing on a communication failure: stop the main timer, close an open data log.
  std::function<void()> BeforeCommFailure;
};

// The only road to the chip and the board. Holds the link's program-wide variables.
class Link {
 public:
  Link(platform::Clock& clock, platform::BoardLibrary& board, platform::UserInterface& ui,
       std::string program_folder);

  int16_t ReadRegister(int32_t address);
  void WriteRegister(int32_t address, int32_t value);
  void RegisterWritten(int32_t address);
  void WaitForBoard();
  int16_t LoadFirmware();
  // Fills FirmwarePathZ; false when the path does not fit (the download then fails).
  bool CopyPathToBytes(const std::string& path);
  void SetHeaterPWM(int32_t heater1, int32_t heater2);
  void ReadHeaterPWM();
  // Reports a failed transfer and ends the program; never returns (throws ProgramEnded).
  [[noreturn]] void CommFailure();

  LinkHooks hooks;

  // Program-wide variables of the link.
  int16_t Interface = kSMBus;
  int32_t USBDeviceAddr = 0;
  uint8_t SMBusAddr = 0;
  bool SMBusDelayOn = false;
  float SMBusDelay = 0;
  bool FirmwareFailed = false;
  std::array<uint8_t, 16> USBBuffer{};
  std::string FirmwarePath;
  std::array<uint8_t, 513> FirmwarePathZ{};
  // The chip in use, "QMT4471" or "QMT4472" (empty until Finish).
  std::string DeviceType;
  bool LUT8Point = false;
  std::array<HeaterRamp, 2> Heaters{};

  bool comm_failed() const { return comm_failed_; }
  platform::Clock& clock() { return clock_; }
  platform::UserInterface& ui() { return ui_; }

 private:
  void SMBusWait();
  void CheckStatus(int16_t status);
  // Throws ProgramEnded once a communication failure has begun the end.
  void StopIfEnded() const;

  platform::Clock& clock_;
  platform::BoardLibrary& board_;
  platform::UserInterface& ui_;
  std::string program_folder_;
  bool comm_failed_ = false;
};

}  // namespace qmt
