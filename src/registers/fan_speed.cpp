#include "registers/fan_speed.h"

#include "link/link.h"

namespace qmt {

int32_t ReadFanRPM(Link&, int32_t) { return 0; }
void WriteFanRPM(Link&, int32_t, int32_t) {}
bool IsLinearMode(Link&) { return false; }
int32_t FanSourceCode(std::string_view) { return 0; }

}  // namespace qmt
