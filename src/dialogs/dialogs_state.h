#pragma once

#include <array>
#include <cstdint>

namespace qmt {

// Program-wide state of the fan, THERM and heater dialogs.
struct DialogsState {
  std::array<int32_t, 8> LUTTemp8{};
  std::array<int16_t, 8> LUTRPM8{};
  std::array<int32_t, 8> LUTTemp2x4{};
  std::array<int16_t, 8> LUTRPM2x4{};
  float RPMRange = 0;
  bool ManualOpen = false;
  bool HeatersOpen = false;
};

}  // namespace qmt
