#include "platform/clock.h"

#include <cmath>
#include <thread>

namespace platform {

namespace {
constexpr double kSteadyOrigin = 1000.0;
}

SteadyClock::SteadyClock() : origin_(std::chrono::steady_clock::now()) {}

double SteadyClock::Now() {
  const auto elapsed = std::chrono::steady_clock::now() - origin_;
  return kSteadyOrigin + std::chrono::duration<double>(elapsed).count();
}

void SteadyClock::WaitUntilLater(double deadline) {
  for (double now = Now(); now <= deadline; now = Now()) {
    const double remaining = deadline - now;
    // Sleep most of the way, then in short steps so the wait ends close to the deadline.
    const double step = remaining > 0.002 ? remaining - 0.001 : 0.0002;
    std::this_thread::sleep_for(std::chrono::duration<double>(step));
  }
}

void ManualClock::WaitUntilLater(double deadline) {
  ++waits_;
  if (now_ > deadline) return;
  now_ = std::floor(deadline * 1000.0 + 1e-9) / 1000.0 + 0.001;
  if (now_ <= deadline) now_ = deadline + 0.001;
}

}  // namespace platform
