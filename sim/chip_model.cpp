#include "chip_model.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Register addresses the model reads and writes.
constexpr int kConfig1 = 0x01;
constexpr int kConfig2 = 0x02;
constexpr int kConfig4 = 0x04;
constexpr int kFanBehaviour = 0x07;
constexpr int kMask1 = 0x08;
constexpr int kMask2 = 0x09;
constexpr int kMask3 = 0x0A;
constexpr int kThermPercentLimit = 0x19;
constexpr int kThermHysteresis = 0x1A;
constexpr int kLookupTemp = 0x22;   // T1..T8
constexpr int kLookupSpeed = 0x2A;  // RPM1..RPM8, low byte first
constexpr int kLookupHysteresis = 0x3A;
constexpr int kTach = 0x4A;         // Tach1 low, high, Tach2 low, high
constexpr int kThermOnTime = 0x4E;
constexpr int kStatus1 = 0x4F;
constexpr int kStatus2 = 0x50;
constexpr int kStatus3 = 0x51;

struct Channel {
  int reading;     // low byte; the high byte follows
  int high_limit;
  int low_limit;
  int therm_limit;
  double tau;      // thermal time constant, seconds
  double gain[2];  // degrees added per heater percent (heater 1, heater 2)
};

// Heater 1 sits by the chip (Local), heater 2 by the remote diodes.
constexpr Channel kChannels[3] = {
    {0x40, 0x0B, 0x0C, 0x0D, 20.0, {0.65, 0.15}},
    {0x42, 0x0E, 0x0F, 0x10, 30.0, {0.15, 0.60}},
    {0x44, 0x11, 0x12, 0x13, 35.0, {0.10, 0.55}},
};

// Power-on values by address, from the chips' data sheets, kept apart from the program's own
// list of registers so that a slip in either shows. A range shares one value. Measurements,
// tach counts, on-time and status hold these only until the first conversion.
constexpr int kAbsent = -1;
struct PowerOnValue {
  int first;
  int last;
  int qmt4472;
  int qmt4471;  // kAbsent: the single-remote chip has no such register
};

// clang-format off
constexpr PowerOnValue kPowerOnValues[] = {
  {0x00, 0x00, 0x20, 0x20},          // bytes per block read
  {0x01, 0x01, 0x01, 0x01},          // Configuration1
  {0x02, 0x02, 0x84, 0x84},          // Configuration2
  {0x03, 0x03, 0x44, 0x44},          // Configuration3
  {0x04, 0x04, 0x00, 0x00},          // Configuration4
  {0x05, 0x05, 0x0A, 0x0A},          // conversion rate
  {0x06, 0x06, 0x01, 0x01},          // fault queue
  {0x07, 0x07, 0x09, 0x09},          // fan behaviour
  {0x08, 0x08, 0x52, 0x52},          // Mask1
  {0x09, 0x09, 0x10, 0x10},          // Mask2
  {0x0A, 0x0A, 0x00, 0x00},          // Mask3
  {0x0B, 0x0B, 0x8B, 0x8B},          // Local high, low, THERM limits
  {0x0C, 0x0C, 0x54, 0x54},
  {0x0D, 0x0D, 0x95, 0x95},
  {0x0E, 0x0E, 0x8B, 0x8B},          // Remote1 high, low, THERM limits
  {0x0F, 0x0F, 0x54, 0x54},
  {0x10, 0x10, 0x95, 0x95},
  {0x11, 0x11, 0x8B, kAbsent},       // Remote2 high, low, THERM limits
  {0x12, 0x12, 0x54, kAbsent},
  {0x13, 0x13, 0x95, kAbsent},
  {0x16, 0x17, 0x00, 0x00},          // Local, Remote1 offsets
  {0x18, 0x18, 0x00, kAbsent},       // Remote2 offset
  {0x19, 0x19, 0xFF, 0xFF},          // THERM % limit
  {0x1A, 0x1A, 0x05, 0x05},          // THERM hysteresis
  {0x22, 0x29, 0xFF, 0xFF},          // lookup temperatures T1..T8
  {0x2A, 0x39, 0xFF, 0xFF},          // lookup speeds RPM1..RPM8, low byte first
  {0x3A, 0x3A, 0x05, 0x05},          // lookup hysteresis
  {0x3B, 0x3B, 0x00, 0x00},          // enhance acoustics
  {0x3C, 0x3C, 0x11, 0x11},          // fan response
  {0x3D, 0x3D, 0x72, 0x71},          // device ID
  {0x3E, 0x3E, 0x6B, 0x6B},          // company ID
  {0x3F, 0x3F, 0x00, 0x00},          // revision
  {0x40, 0x43, 0x00, 0x00},          // Local, Remote1 temperatures
  {0x44, 0x45, 0x00, kAbsent},       // Remote2 temperature
  {0x4A, 0x4B, 0xFF, 0xFF},          // Tach1
  {0x4C, 0x4D, 0xFF, kAbsent},       // Tach2
  {0x4E, 0x4E, 0x00, 0x00},          // THERM % on-time
  {0x4F, 0x51, 0x00, 0x00},          // Status1..3
};
// clang-format on

constexpr bool PowerOnValuesWellFormed() {
  int previous = -1;
  for (const PowerOnValue& r : kPowerOnValues) {
    if (r.first <= previous || r.last < r.first || r.last > 0xFF) return false;
    if (r.qmt4472 < 0 || r.qmt4472 > 0xFF || r.qmt4471 < kAbsent || r.qmt4471 > 0xFF) return false;
    previous = r.last;
  }
  return true;
}
static_assert(PowerOnValuesWellFormed(), "ascending, non-overlapping ranges of byte values");

constexpr double kFanTau = 1.5;  // seconds for a fan to settle on a new speed
// Below this a tach counter overflows: the fan reads as stopped (count 0xFFFF).
constexpr double kTachSlowest = 70.0;
// A long gap is settled in one exact step; only its last stretch runs conversion by conversion.
constexpr double kCatchUp = 300.0;

double Settle(double value, double target, double dt, double tau) {
  return value + (target - value) * (1.0 - std::exp(-dt / tau));
}

int Word(const ChipModel::Registers& regs, int low) {
  return regs[static_cast<size_t>(low)] | (regs[static_cast<size_t>(low + 1)] << 8);
}

// 0 and 0xFFFF ask for a stopped fan.
double CountToRpm(int count) {
  return count == 0 || count == 0xFFFF ? 0.0 : ChipModel::kTachClock / count;
}

}  // namespace

ChipModel::Registers ChipModel::PowerOn(bool qmt4471) {
  Registers regs{};
  for (const PowerOnValue& r : kPowerOnValues) {
    const int value = qmt4471 ? r.qmt4471 : r.qmt4472;
    if (value == kAbsent) continue;
    for (int a = r.first; a <= r.last; ++a) regs[static_cast<size_t>(a)] = static_cast<uint8_t>(value);
  }
  return regs;
}

ChipModel::ChipModel(bool qmt4471, double start_time)
    : qmt4471_(qmt4471), time_(start_time), next_conversion_(start_time + kConversionPeriod) {
  temps_.fill(kAmbient);
  readings_.fill(kAmbient);
}

double ChipModel::Noise() {
  noise_state_ ^= noise_state_ << 13;
  noise_state_ ^= noise_state_ >> 17;
  noise_state_ ^= noise_state_ << 5;
  return noise_state_ / 2147483647.5 - 1.0;
}

void ChipModel::AdvanceTo(double now, Registers& regs, const std::array<int, 2>& heaters) {
  if (!std::isfinite(now) || !(now > time_)) return;
  if (now - time_ > kCatchUp) {
    Physics(now - kCatchUp - time_, heaters);
    time_ = now - kCatchUp;
    next_conversion_ = std::max(next_conversion_, time_);
  }
  while (next_conversion_ <= now) {
    Physics(next_conversion_ - time_, heaters);
    time_ = next_conversion_;
    Convert(regs);
    next_conversion_ += kConversionPeriod;
  }
  // The stretch since the last conversion waits for the next one: nothing shows it before.
}

void ChipModel::Physics(double dt, const std::array<int, 2>& heaters) {
  if (!(dt > 0)) return;
  const double h1 = std::clamp(heaters[0], 0, 100);
  const double h2 = std::clamp(heaters[1], 0, 100);
  for (size_t c = 0; c < temps_.size(); ++c) {
    const Channel& ch = kChannels[c];
    temps_[c] = Settle(temps_[c], kAmbient + ch.gain[0] * h1 + ch.gain[1] * h2, dt, ch.tau);
  }
  for (size_t f = 0; f < fan_rpm_.size(); ++f)
    fan_rpm_[f] = Settle(fan_rpm_[f], std::min(fan_asked_[f], kFanFullSpeed), dt, kFanTau);
}

double ChipModel::LookUp(int fan, double temperature, const Registers& regs) {
  // One 8-point table for both fans, or points 1-4 for Fan1 and 5-8 for Fan2.
  const bool eight = qmt4471_ || (regs[kConfig2] & 0x08) != 0;
  const bool linear = (regs[kConfig2] & 0x04) != 0;
  const int first = eight ? 0 : 4 * fan;
  const int points = eight ? 8 : 4;
  auto temp = [&](int i) { return regs[static_cast<size_t>(kLookupTemp + first + i)] - 64.0; };
  auto speed = [&](int i) { return CountToRpm(Word(regs, kLookupSpeed + 2 * (first + i))); };

  // The last point at or below the temperature; below the first point the fan stops.
  int level = -1;
  for (int i = 0; i < points; ++i)
    if (temp(i) <= temperature) level = i;

  int& kept = lut_level_[static_cast<size_t>(fan)];
  if (!linear) {
    // Falling back to a lower step waits until the temperature is the hysteresis below it.
    if (kept >= 0 && kept < points && level < kept &&
        temperature > temp(kept) - regs[kLookupHysteresis])
      level = kept;
    kept = level;
    return level < 0 ? 0.0 : speed(level);
  }
  kept = -1;
  if (level < 0) return 0.0;
  if (level == points - 1) return speed(level);
  // The next point lies above the temperature, so the span is never empty.
  const double t0 = temp(level);
  const double t1 = temp(level + 1);
  return speed(level) + (speed(level + 1) - speed(level)) * (temperature - t0) / (t1 - t0);
}

double ChipModel::FanTarget(int fan, const Registers& regs) {
  if (fan == 1 && qmt4471_) return 0.0;
  if ((regs[kConfig1] & 0x80) == 0)  // software control: the manual speed in RPM1 / RPM2
    return CountToRpm(Word(regs, kLookupSpeed + 2 * fan));
  int source = (regs[kFanBehaviour] >> (2 * fan)) & 3;
  if (source == 3) return kFanFullSpeed;
  if (qmt4471_ && source == 2) source = 1;  // one remote channel
  return LookUp(fan, readings_[static_cast<size_t>(source)], regs);
}

void ChipModel::Convert(Registers& regs) {
  const int channels = qmt4471_ ? 2 : 3;
  const int fans = qmt4471_ ? 1 : 2;
  for (int f = 0; f < fans; ++f) fan_asked_[static_cast<size_t>(f)] = FanTarget(f, regs);
  // In standby the measurement and status registers keep their last values.
  if ((regs[kConfig1] & 0x01) == 0) return;

  for (int c = 0; c < channels; ++c) {
    const Channel& ch = kChannels[c];
    const double measured = temps_[static_cast<size_t>(c)] + 0.1 * Noise();
    const double q = std::clamp(std::floor(measured * 32.0) / 32.0, -64.0, 191.0 + 31.0 / 32.0);
    const double whole = std::floor(q);
    regs[static_cast<size_t>(ch.reading)] = static_cast<uint8_t>(static_cast<int>((q - whole) * 32.0) << 3);
    regs[static_cast<size_t>(ch.reading + 1)] = static_cast<uint8_t>(static_cast<int>(whole) + 64);
    readings_[static_cast<size_t>(c)] = q;
  }

  std::array<bool, 2> stalled{};
  for (int f = 0; f < fans; ++f) {
    const double rpm = fan_rpm_[static_cast<size_t>(f)] * (1.0 + 0.003 * Noise());
    const int count =
        rpm < kTachSlowest ? 0xFFFF : std::clamp(static_cast<int>(std::lround(kTachClock / rpm)), 1, 0xFFFE);
    regs[static_cast<size_t>(kTach + 2 * f)] = static_cast<uint8_t>(count & 0xFF);
    regs[static_cast<size_t>(kTach + 2 * f + 1)] = static_cast<uint8_t>(count >> 8);
    stalled[static_cast<size_t>(f)] = count == 0xFFFF && fan_asked_[static_cast<size_t>(f)] > 0;
  }

  const int hysteresis = regs[kThermHysteresis] & 0x0F;
  bool therm_asserted = false;
  for (int c = 0; c < channels; ++c) {
    const double limit = regs[static_cast<size_t>(kChannels[c].therm_limit)] - 64.0;
    const double t = readings_[static_cast<size_t>(c)];
    bool& over = therm_[static_cast<size_t>(c)];
    over = t > limit || (over && t > limit - hysteresis);
    // Configuration4 bits 0..2 let a channel's THERM events drive the THERM timer.
    if (over && (regs[kConfig4] >> c & 1) != 0) therm_asserted = true;
  }
  // The on-time is the share of the time window (Configuration4 bits 6..4) THERM was asserted,
  // counted while the THERM timer (Configuration1 bit 2) is on.
  const bool counting = therm_asserted && (regs[kConfig1] & 0x04) != 0;
  const int window_code = std::min((regs[kConfig4] >> 4) & 7, 5);
  const double window = 0.25 * (1 << window_code);
  therm_fraction_ = Settle(therm_fraction_, counting ? 1.0 : 0.0, kConversionPeriod, window);
  regs[kThermOnTime] = static_cast<uint8_t>(std::lround(std::clamp(therm_fraction_, 0.0, 1.0) * 255.0));

  uint8_t s1 = 0;
  for (int c = 0; c < channels; ++c) {
    const Channel& ch = kChannels[c];
    const double t = readings_[static_cast<size_t>(c)];
    const int high_bit = c == 2 ? 2 : 7 - 2 * c;  // LH, R1H, R2H; the low-limit bit follows
    if (t > regs[static_cast<size_t>(ch.high_limit)] - 64.0) s1 |= static_cast<uint8_t>(1 << high_bit);
    if (t < regs[static_cast<size_t>(ch.low_limit)] - 64.0) s1 |= static_cast<uint8_t>(1 << (high_bit - 1));
  }
  uint8_t s2 = 0;
  for (int c = 0; c < channels; ++c)
    if (therm_[static_cast<size_t>(c)]) s2 |= static_cast<uint8_t>(0x80 >> c);  // LT, R1T, R2T
  if (regs[kThermOnTime] > regs[kThermPercentLimit]) s2 |= 0x10;           // %T
  uint8_t s3 = 0;
  for (int f = 0; f < fans; ++f) {
    if (stalled[static_cast<size_t>(f)]) s3 |= static_cast<uint8_t>(0x80 >> (2 * f));  // F1S, F2S
    if (fan_asked_[static_cast<size_t>(f)] > kFanFullSpeed)
      s3 |= static_cast<uint8_t>(0x40 >> (2 * f));  // F1A, F2A: the speed asked is out of reach
  }
  // ALRT sums the alerts that their mask bits let through; the THERM bits have no mask.
  const bool alert = (s1 & ~regs[kMask1]) != 0 || (s2 & 0xE0) != 0 || (s2 & 0x10 & ~regs[kMask2]) != 0 ||
                     (s3 & 0xF0 & ~regs[kMask3]) != 0;
  if (alert) s3 |= 0x01;
  regs[kStatus1] = s1;
  regs[kStatus2] = s2;
  regs[kStatus3] = s3;
}

}  // namespace sim
