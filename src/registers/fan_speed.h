#pragma once

#include <cstdint>
#include <string_view>

namespace qmt {

class Link;

// A fan speed kept as a 16-bit tach count in two registers, addressed by the high register
// (the low one is one below): RPM = 4915200 / count, ties to even; count 0 reads 0 RPM. The low
// register is read first.
int32_t ReadFanRPM(Link& link, int32_t high);
// Writes the high register first, then the low one. 0 RPM stores 0xFFFF; a speed whose count
// rounds to 0 stores 1. A negative speed is refused (std::domain_error) before any write.
void WriteFanRPM(Link& link, int32_t high, int32_t rpm);
// Configuration2 bit 2: linear steps between lookup points.
bool IsLinearMode(Link& link);
// "Local" 0, "Remote1" 1, "Remote2" 2, "Full Speed" 3, anything else 0; exact comparison.
int32_t FanSourceCode(std::string_view text);
// The one-fan chip's list: "Local" 0, "Remote" 1, "Full Speed" 3, anything else 0; exact comparison.
int32_t SingleFanSourceCode(std::string_view text);

}  // namespace qmt
