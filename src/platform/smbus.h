#pragma once

#include <cstdint>

namespace platform {

// The SMBus link. Its transport is not part of this system: a read gives 0, a write does nothing.
inline uint8_t SMBusReadByte(uint8_t /*bus_address*/, uint8_t /*reg*/) { return 0; }
inline void SMBusWriteByte(uint8_t /*bus_address*/, uint8_t /*reg*/, uint8_t /*data*/) {}

}  // namespace platform
