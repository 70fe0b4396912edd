#include "link/link.h"

#include <algorithm>

#include "platform/smbus.h"

namespace qmt {

namespace {
constexpr int kBoardReadyTries = 1000;
constexpr double kBoardReadyPause = 0.2;
// FirmwarePathZ holds this many characters and the terminating 0 byte.
constexpr size_t kFirmwarePathChars = 512;
}  // namespace

Link::Link(platform::Clock& clock, platform::BoardLibrary& board, platform::UserInterface& ui,
           std::string program_folder)
    : clock_(clock), board_(board), ui_(ui), program_folder_(std::move(program_folder)) {}

void Link::CheckStatus(int16_t status) {
  if (status != 0) CommFailure();
}

void Link::StopIfEnded() const {
  // A handler that caught the end and carried on reaches no chip: after the failure the board
  // hears only the closing ready request.
  if (comm_failed_) throw platform::ProgramEnded{};
}

void Link::SMBusWait() {
  if (SMBusDelayOn) platform::WaitSeconds(clock_, SMBusDelay / 1000.0);
}

int16_t Link::ReadRegister(int32_t address) {
  StopIfEnded();
  if (Interface == kUSB) {
    // The address goes out as typed, not reduced to 8 bits.
    CheckStatus(board_.VendorIORequest(kRegisterRequest, USBDeviceAddr, address, 1, 1,
                                       USBBuffer.data()));
    return USBBuffer[0];
  }
  if (Interface == kSMBus) {
    const uint8_t value = platform::SMBusReadByte(SMBusAddr, static_cast<uint8_t>(address));
    SMBusWait();
    return value;
  }
  return 0;
}

void Link::WriteRegister(int32_t address, int32_t value) {
  StopIfEnded();
  if (value > 255) value = 255;
  if (Interface == kUSB) {
    // Wide arithmetic, then the low 32 bits: bits 0..7 the address, bits 8..15 the value's
    // low byte (two's complement for a negative value), with no signed overflow.
    const int64_t wide = static_cast<int64_t>(value) * 256 + address;
    const auto index = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
    uint8_t zero = 0;
    CheckStatus(board_.VendorIORequest(kRegisterRequest, USBDeviceAddr, index, 0, 0, &zero));
  } else if (Interface == kSMBus) {
    platform::SMBusWriteByte(SMBusAddr, static_cast<uint8_t>(address), static_cast<uint8_t>(value));
    SMBusWait();
  }
  RegisterWritten(address);
}

void Link::RegisterWritten(int32_t address) {
  switch (address) {
    case 1: {
      const int16_t config1 = ReadRegister(1);
      if ((config1 & 0x80) == 0) {
        if (hooks.DisableAutoButtons) hooks.DisableAutoButtons();
      } else {
        if (hooks.DisableManualButton) hooks.DisableManualButton();
      }
      break;
    }
    case 2: {
      const int16_t config2 = ReadRegister(2);
      LUT8Point = (config2 & 8) != 0;
      if (DeviceType == "QMT4471") LUT8Point = true;
      break;
    }
    case 3:
      ReadRegister(3);
      break;
    default:
      break;
  }
}

void Link::WaitForBoard() {
  if (FirmwareFailed || Interface != kUSB) return;
  for (int tries = 1; tries <= kBoardReadyTries; ++tries) {
    uint8_t zero = 0;
    const int16_t status = board_.VendorIORequest(kBoardReadyRequest, 0, 0, 0, 0, &zero);
    platform::WaitSeconds(clock_, kBoardReadyPause);
    if (status == 0) return;
  }
}

bool Link::CopyPathToBytes(const std::string& path) {
  FirmwarePathZ.fill(0);
  // The library opens the file by these bytes, so they stay the file system's own UTF-8: in a
  // single-byte code page a folder with an accented letter would name a missing file. A path
  // that cannot be handed over whole is refused rather than cut.
  if (path.size() > kFirmwarePathChars || path.find('\0') != std::string::npos) return false;
  // The fill above left the terminating 0 byte.
  std::copy(path.begin(), path.end(), FirmwarePathZ.begin());
  return true;
}

int16_t Link::LoadFirmware() {
  FirmwarePath = program_folder_ + "/" + kFirmwareFileName;
  if (!CopyPathToBytes(FirmwarePath)) return -1;
  return board_.LoadFirmWare(reinterpret_cast<const char*>(FirmwarePathZ.data()));
}

void Link::SetHeaterPWM(int32_t heater1, int32_t heater2) {
  StopIfEnded();
  CheckStatus(board_.VendorIORequest(kHeaterSetRequest, heater1, heater2, 0, 0, USBBuffer.data()));
}

void Link::ReadHeaterPWM() {
  StopIfEnded();
  CheckStatus(board_.VendorIORequest(kHeaterReadRequest, 0, 0, 1, 3, USBBuffer.data()));
  Heaters[0].PWM = USBBuffer[0];
  Heaters[1].PWM = USBBuffer[1];
}

void Link::CommFailure() {
  // Entered once: a failure while the windows close adds no second message.
  if (comm_failed_) throw platform::ProgramEnded{};
  comm_failed_ = true;
  if (hooks.BeforeCommFailure) {
    try {
      hooks.BeforeCommFailure();
    } catch (const platform::ProgramEnded&) {
    }
  }
  ui_.MessageBox(kCommFailureText, platform::MsgIcon::Critical, platform::MsgButtons::Ok,
                 platform::kAppTitle);
  try {
    ui_.CloseAllWindows();
  } catch (const platform::ProgramEnded&) {
  }
  ui_.EndProgram(platform::ExitStatus::Failure);
  throw platform::ProgramEnded{};
}

}  // namespace qmt
