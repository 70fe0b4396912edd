#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

  // How the main timer reaches the dialogs' parts; each is called only when set.
  // Sets the caption of frmManual's lblFanSpeed(index), while ManualOpen.
  std::function<void(int index, const std::string& caption)> SetFanSpeedLabel;
  // One software-sweep step of heater 0 or 1, once the tick has found it due; the tick then
  // stamps that heater's last step time with the clock.
  std::function<void(int heater)> StepHeaterSweep;
};

}  // namespace qmt
