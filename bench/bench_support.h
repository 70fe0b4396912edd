#pragma once

#include <array>
#include <cmath>
#include <ctime>

namespace bench {

// CPU seconds the whole process has used, Qt's threads included.
inline double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The six channels' readings at a tick, drifting slowly so that no trace is flat.
inline std::array<float, 6> MovingReadings(long tick) {
  const double s = static_cast<double>(tick) * 0.01;
  return {static_cast<float>(30 + 10 * std::sin(s)),
          static_cast<float>(45 + 15 * std::sin(s * 1.3)),
          static_cast<float>(50 + 5 * std::cos(s)),
          static_cast<float>(4000 + 1500 * std::sin(s * 0.7)),
          static_cast<float>(5000 + 1000 * std::cos(s * 0.9)),
          static_cast<float>(40 + 20 * std::sin(s * 2))};
}

}  // namespace bench
