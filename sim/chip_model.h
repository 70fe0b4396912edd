#pragma once

#include <array>
#include <cstdint>

namespace sim {

// What the chip measures and how it reacts, written into its register file: three
// temperatures warmed by the board's heaters, two fans following manual speeds or the lookup
// table, the THERM on-time and the status bits. Time moves only through AdvanceTo.
class ChipModel {
 public:
  using Registers = std::array<uint8_t, 256>;

  static constexpr double kAmbient = 25.0;            // degrees Celsius
  static constexpr double kConversionPeriod = 0.125;  // seconds between two conversions
  static constexpr double kFanFullSpeed = 12000.0;    // RPM the fans reach at most
  static constexpr double kTachClock = 4915200.0;     // RPM = kTachClock / tach count

  ChipModel(bool qmt4471, double start_time);

  // The register file as the chip comes out of reset; addresses the chip lacks hold 0.
  static Registers PowerOn(bool qmt4471);

  // Runs the physics and the conversions due by the given time; earlier times do nothing.
  void AdvanceTo(double now, Registers& regs, const std::array<int, 2>& heaters);
  // One conversion now, as at power-on.
  void Convert(Registers& regs);

 private:
  void Physics(double dt, const std::array<int, 2>& heaters);
  double FanTarget(int fan, const Registers& regs);
  double LookUp(int fan, double temperature, const Registers& regs);
  double Noise();  // uniform in [-1, 1], the same series every run

  bool qmt4471_;
  double time_;
  double next_conversion_;
  std::array<double, 3> temps_{};     // physical temperatures
  std::array<double, 3> readings_{};  // last converted temperatures
  std::array<double, 2> fan_rpm_{};   // physical fan speeds
  std::array<double, 2> fan_asked_{}; // what the configuration asks of each fan
  std::array<bool, 3> therm_{};       // channel above its THERM limit (with hysteresis)
  std::array<int, 2> lut_level_{-1, -1};  // discrete lookup point in use, for its hysteresis
  double therm_fraction_ = 0;         // share of the recent window THERM was asserted
  uint32_t noise_state_ = 0x2545F491u;
};

}  // namespace sim
