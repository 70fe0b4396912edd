#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/board_library.h"
#include "platform/clock.h"

namespace sim {

// What the simulated board is asked to be. The shared library reads these from the
// environment; tests set them directly.
struct BoardOptions {
  std::string chip = "QMT4472";       // QMT_SIM_CHIP
  int device_address = 0x50;          // QMT_SIM_ADDRESS (0x50 or 0x51)
  bool firmware_fails = false;        // QMT_SIM_FIRMWARE_FAIL=1
  bool never_ready = false;           // QMT_SIM_NEVER_READY=1
  long fail_after = -1;               // QMT_SIM_FAIL_AFTER=N: requests after the Nth fail
  std::optional<int> device_id;       // QMT_SIM_DEVICE_ID (default 0x72 / 0x71 by chip)
  std::string trace_path;             // QMT_SIM_TRACE: one line appended per call
  bool live = true;                   // QMT_SIM_STATIC=1 freezes measurements
  bool require_firmware = true;       // every request fails until a good firmware load

  static BoardOptions FromEnvironment();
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

// The evaluation board with a register-level model of either chip.
class Board final : public platform::BoardLibrary {
 public:
  // The clock drives the measurement model; null uses the machine's clock.
  explicit Board(BoardOptions options = {}, platform::Clock* clock = nullptr);
  ~Board() override;

  int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                          uint16_t length, uint8_t* buffer) override;
  int16_t LoadFirmWare(const char* path) override;

  // Test access to the chip and the board, bypassing the request path and the trace.
  uint8_t Register(int address) const;
  void SetRegister(int address, uint8_t value);
  int Heater(int index) const;
  void SetHeater(int index, int percent);
  const std::vector<Request>& trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }
  std::vector<std::string> firmware_loads() const { return firmware_loads_; }
  BoardOptions& options() { return options_; }
  bool firmware_loaded() const { return firmware_loaded_; }

 private:
  void Trace(const Request& r);
  void Advance();  // steps the measurement model to the clock's time

  BoardOptions options_;
  platform::Clock* clock_;
  std::unique_ptr<platform::Clock> own_clock_;
  std::array<uint8_t, 256> registers_{};
  std::array<int, 2> heaters_{};
  bool firmware_loaded_ = false;
  long requests_ = 0;
  double model_time_ = -1;
  std::vector<Request> trace_;
  std::vector<std::string> firmware_loads_;
  std::FILE* trace_file_ = nullptr;
  struct Model;
  std::unique_ptr<Model> model_;
};

}  // namespace sim
