#pragma once

#include <chrono>

namespace platform {

// Elapsed seconds, monotonic, never the time of day. Every short wait and all pacing read it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;
  // Blocks the caller until Now() is later than the deadline.
  virtual void WaitUntilLater(double deadline) = 0;
};

// A wait of the given length measured from now, as the busy waits of the link and wizard are.
inline void WaitSeconds(Clock& clock, double seconds) {
  const double start = clock.Now();
  clock.WaitUntilLater(start + seconds);
}

// The machine's monotonic clock. It starts well above zero so that a first reading rounded to
// whole seconds is never 0 (the data log uses 0 as "no entry yet").
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double Now() override;
  // Sleeps rather than spins: a 0.2 s wait must not burn a core.
  void WaitUntilLater(double deadline) override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

// Test clock: time moves only when told to, and a wait completes at once by moving time.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 1000.0) : now_(start) {}
  double Now() override { return now_; }
  // Moves to the first millisecond tick after the deadline.
  void WaitUntilLater(double deadline) override;
  void Advance(double seconds) { now_ += seconds; }
  void Set(double now) { now_ = now; }
  int waits() const { return waits_; }

 private:
  double now_;
  int waits_ = 0;
};

}  // namespace platform
