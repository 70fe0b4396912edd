#include "registers/fan_speed.h"

#include <stdexcept>

#include "link/link.h"
#include "platform/convert.h"

namespace qmt {

namespace {
constexpr double kTachConstant = 4915200.0;
}  // namespace

int32_t ReadFanRPM(Link& link, int32_t high) {
  const int32_t low = link.ReadRegister(high - 1);
  const int32_t hi = link.ReadRegister(high);
  const int32_t count = hi * 256 + low;
  if (count == 0) return 0;
  // count is 1..65535, so the quotient always fits.
  return *platform::RoundToWhole<int32_t>(kTachConstant / count);
}

void WriteFanRPM(Link& link, int32_t high, int32_t rpm) {
  if (rpm < 0) throw std::domain_error("a fan speed cannot be negative");
  int32_t count = -1;  // 0 RPM: both registers 0xFF
  if (rpm > 0) {
    count = *platform::RoundToWhole<int32_t>(kTachConstant / rpm);
    // A count of 0 would read back as a stopped fan; 1 is the fastest speed the pair holds.
    if (count == 0) count = 1;
  }
  // High byte first; the shift keeps the sign, and WriteRegister caps anything above 255.
  link.WriteRegister(high, count >> 8);
  link.WriteRegister(high - 1, count & 0xFF);
}

bool IsLinearMode(Link& link) { return (link.ReadRegister(2) & 4) != 0; }

int32_t FanSourceCode(std::string_view text) {
  if (text == "Local") return 0;
  if (text == "Remote1") return 1;
  if (text == "Remote2") return 2;
  if (text == "Full Speed") return 3;
  return 0;
}

int32_t SingleFanSourceCode(std::string_view text) {
  if (text == "Local") return 0;
  if (text == "Remote") return 1;
  if (text == "Full Speed") return 3;
  return 0;
}

}  // namespace qmt
