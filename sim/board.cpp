#include "board.h"

#include <cstdlib>
#include <fstream>

#include "registers/reg_map.h"

namespace sim {

struct Board::Model {};

BoardOptions BoardOptions::FromEnvironment() {
  BoardOptions o;
  if (const char* v = std::getenv("QMT_SIM_CHIP")) o.chip = v;
  if (const char* v = std::getenv("QMT_SIM_ADDRESS")) o.device_address = static_cast<int>(std::strtol(v, nullptr, 0));
  if (const char* v = std::getenv("QMT_SIM_FIRMWARE_FAIL")) o.firmware_fails = std::string(v) == "1";
  if (const char* v = std::getenv("QMT_SIM_NEVER_READY")) o.never_ready = std::string(v) == "1";
  if (const char* v = std::getenv("QMT_SIM_FAIL_AFTER")) o.fail_after = std::strtol(v, nullptr, 0);
  if (const char* v = std::getenv("QMT_SIM_DEVICE_ID")) o.device_id = static_cast<int>(std::strtol(v, nullptr, 0));
  if (const char* v = std::getenv("QMT_SIM_TRACE")) o.trace_path = v;
  if (const char* v = std::getenv("QMT_SIM_STATIC")) o.live = std::string(v) != "1";
  return o;
}

Board::Board(BoardOptions options, platform::Clock* clock) : options_(std::move(options)), clock_(clock) {
  if (clock_ == nullptr) {
    own_clock_ = std::make_unique<platform::SteadyClock>();
    clock_ = own_clock_.get();
  }
  for (const qmt::RegEntry& e : qmt::CatalogueFor(options_.chip))
    registers_[static_cast<size_t>(e.Address)] = static_cast<uint8_t>(e.DefaultValue);
  registers_[0x3D] = static_cast<uint8_t>(options_.device_id.value_or(options_.chip == "QMT4471" ? 0x71 : 0x72));
  if (!options_.trace_path.empty()) trace_file_ = std::fopen(options_.trace_path.c_str(), "a");
}

Board::~Board() {
  if (trace_file_ != nullptr) std::fclose(trace_file_);
}

void Board::Trace(const Request& r) {
  trace_.push_back(r);
  if (trace_file_ == nullptr) return;
  std::fprintf(trace_file_, "%02X value=%d index=%d dir=%u len=%u status=%d", r.request, r.value, r.index,
               r.direction, r.length, r.status);
  for (uint8_t b : r.data) std::fprintf(trace_file_, " %02X", b);
  std::fprintf(trace_file_, "\n");
  std::fflush(trace_file_);
}

void Board::Advance() {}

int16_t Board::VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                               uint16_t length, uint8_t* buffer) {
  Request r{request, value, index, direction, length, {}, 0};
  ++requests_;
  const bool failing = (options_.fail_after >= 0 && requests_ > options_.fail_after) ||
                       (options_.require_firmware && !firmware_loaded_);
  if (failing) {
    r.status = 1;
  } else if (request == 0xDE && direction == 1) {
    const uint8_t v = value == options_.device_address ? registers_[static_cast<uint8_t>(index)] : 0;
    if (length >= 1 && buffer != nullptr) buffer[0] = v;
    r.data = {v};
  } else if (request == 0xDE && direction == 0) {
    if (value == options_.device_address) registers_[static_cast<uint8_t>(index)] = static_cast<uint8_t>(index >> 8);
  } else if (request == 0xDF) {
    r.status = options_.never_ready ? 1 : 0;
  } else if (request == 0xDA) {
    const uint8_t bytes[3] = {static_cast<uint8_t>(heaters_[0]), static_cast<uint8_t>(heaters_[1]), 0};
    for (int i = 0; i < length && i < 3 && buffer != nullptr; ++i) buffer[i] = bytes[i];
    r.data.assign(bytes, bytes + (length < 3 ? length : 3));
  } else if (request == 0xDB) {
    if (value != 255) heaters_[0] = value;
    if (index != 255) heaters_[1] = index;
  } else {
    r.status = 2;
  }
  Trace(r);
  return r.status;
}

int16_t Board::LoadFirmWare(const char* path) {
  firmware_loads_.emplace_back(path != nullptr ? path : "");
  std::ifstream f(path != nullptr ? path : "");
  firmware_loaded_ = !options_.firmware_fails && f.good();
  Request r{0, 0, 0, 0, 0, {}, static_cast<int16_t>(firmware_loaded_ ? 0 : -1)};
  if (trace_file_ != nullptr) {
    std::fprintf(trace_file_, "LoadFirmWare %s result=%d\n", path != nullptr ? path : "", r.status);
    std::fflush(trace_file_);
  }
  return r.status;
}

uint8_t Board::Register(int address) const { return registers_[static_cast<uint8_t>(address)]; }
void Board::SetRegister(int address, uint8_t value) { registers_[static_cast<uint8_t>(address)] = value; }
int Board::Heater(int index) const { return heaters_[static_cast<size_t>(index)]; }
void Board::SetHeater(int index, int percent) { heaters_[static_cast<size_t>(index)] = percent; }

}  // namespace sim
