// The board library's two C entry points, backed by one simulated board per process.
#include <cstdint>
#include <memory>

#include "board.h"

namespace {
sim::Board& TheBoard() {
  // Built on first use from the environment, like a board found on first call.
  static const std::unique_ptr<sim::Board> board =
      std::make_unique<sim::Board>(sim::BoardOptions::FromEnvironment());
  return *board;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int16_t VendorIORequest(
    uint16_t request, int32_t value, int32_t index, uint16_t direction, uint16_t length,
    uint8_t* buffer) {
  return TheBoard().VendorIORequest(request, value, index, direction, length, buffer);
}

extern "C" __attribute__((visibility("default"))) int16_t LoadFirmWare(const char* path) {
  return TheBoard().LoadFirmWare(path);
}
