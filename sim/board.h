#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/board_library.h"
#include "platform/clock.h"

namespace sim {

class ChipModel;

// What the simulated board is asked to be. The shared library reads these from the
// environment; tests set them directly.
struct BoardOptions {
  std::string chip = "QMT4472";       // QMT_SIM_CHIP ("QMT4471" or "QMT4472")
  int device_address = 0x50;          // QMT_SIM_ADDRESS (7-bit; the program searches 0x50, 0x51)
  bool firmware_fails = false;        // QMT_SIM_FIRMWARE_FAIL=1
  bool never_ready = false;           // QMT_SIM_NEVER_READY=1
  long fail_after = -1;               // QMT_SIM_FAIL_AFTER=N: requests after the Nth fail
  // QMT_SIM_TRANSFERS_FAIL_AFTER=N: register and heater requests after the Nth request fail,
  // while the board still answers its ready request (a chip lost behind a working board).
  long transfers_fail_after = -1;
  // QMT_SIM_CHIP_LOST_FILE=path: the same from the first request after that file appears, so a
  // test can pull the chip at the moment it chooses.
  std::string chip_lost_file;
  std::optional<int> device_id;       // QMT_SIM_DEVICE_ID (default 0x72 / 0x71 by chip)
  std::string trace_path;             // QMT_SIM_TRACE: one line appended per call
  bool live = true;                   // QMT_SIM_STATIC=1 freezes measurements
  bool require_firmware = true;       // every request fails until a good firmware load
  // Keeps every request in trace(). The shared library turns it off: a long run would
  // otherwise grow without bound (its trace goes to the file).
  bool keep_trace = true;

  // Values that do not parse, or lie outside their range, are ignored.
  static BoardOptions FromEnvironment();
  // The same with the variables looked up through the given function (null: not set).
  static BoardOptions FromEnvironment(const std::function<const char*(const char*)>& lookup);
};

// One call as the board saw it.
struct Request {
  uint16_t request = 0;
  int32_t value = 0;
  int32_t index = 0;
  uint16_t direction = 0;
  uint16_t length = 0;
  std::vector<uint8_t> data;  // bytes moved to the host (direction 1)
  int16_t status = 0;
};

// The trace file's line for a request, e.g. "DE value=0x50 index=0x3D dir=1 len=1 -> 72 status=0".
std::string TraceLine(const Request& r);

// Request statuses. Anything but kStatusOk is a failure to the program.
inline constexpr int16_t kStatusOk = 0;
inline constexpr int16_t kStatusNoAnswer = 1;  // no firmware yet, board gone, or not ready
inline constexpr int16_t kStatusStall = 2;     // unknown or malformed request

// LoadFirmWare results.
inline constexpr int16_t kFirmwareMissing = -1;    // the file cannot be opened
inline constexpr int16_t kFirmwareMalformed = -2;  // a line is not an Intel HEX record
inline constexpr int16_t kFirmwareChecksum = -3;   // a record's checksum does not match
inline constexpr int16_t kFirmwareIncomplete = -4; // no end-of-file record, or no data
inline constexpr int16_t kFirmwareRefused = -5;    // firmware_fails

// The evaluation board with a register-level model of either chip.
class Board final : public platform::BoardLibrary {
 public:
  // The clock drives the measurement model; null uses the machine's clock.
  explicit Board(BoardOptions options = {}, platform::Clock* clock = nullptr);
  ~Board() override;
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                          uint16_t length, uint8_t* buffer) override;
  int16_t LoadFirmWare(const char* path) override;

  // Test access to the chip and the board, bypassing the request path and the trace.
  // Addresses outside 0..255 read 0 and are not written; heater indexes other than 0, 1 likewise.
  uint8_t Register(int address) const;
  void SetRegister(int address, uint8_t value);
  int Heater(int index) const;
  void SetHeater(int index, int percent);
  const std::vector<Request>& trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }
  const std::vector<std::string>& firmware_loads() const { return firmware_loads_; }
  BoardOptions& options() { return options_; }
  // Runs first in every call of the library with the request code (0 for the firmware
  // download), as a user acting while the program waits for the board would.
  std::function<void(uint16_t request)> on_call;
  bool firmware_loaded() const { return firmware_loaded_; }
  // Why the last firmware load failed (empty after a good one).
  const std::string& firmware_error() const { return firmware_error_; }

  // Whether the chip has a register at the address (register map of the chip model).
  static bool ChipHasRegister(bool qmt4471, int address);
  // Registers the chip itself keeps: IDs, measurements and status.
  static bool IsReadOnlyRegister(int address);

 private:
  void Trace(const Request& r);
  void TraceText(const std::string& line);
  void Advance();  // steps the measurement model to the clock's time
  // Answers the request; bytes for the host go to the buffer and into r.data.
  int16_t Handle(Request& r, uint8_t* buffer);
  uint8_t ChipRead(int32_t address) const;
  void ChipWrite(int address, uint8_t value);
  // Whether register and heater transfers go unanswered now.
  bool ChipLost();

  BoardOptions options_;
  bool is_qmt4471_ = false;
  platform::Clock* clock_;
  std::unique_ptr<platform::Clock> own_clock_;
  std::array<uint8_t, 256> registers_{};
  std::array<int, 2> heaters_{};
  bool firmware_loaded_ = false;
  bool chip_lost_ = false;
  long requests_ = 0;
  std::vector<Request> trace_;
  std::vector<std::string> firmware_loads_;
  std::string firmware_error_;
  std::FILE* trace_file_ = nullptr;
  std::unique_ptr<ChipModel> model_;
};

}  // namespace sim
