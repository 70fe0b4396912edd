#pragma once

#include <functional>
#include <memory>

namespace platform {

// A window timer: a period in milliseconds, on or off, and a tick handler run on the UI thread.
// A tick never runs inside another tick.
class WindowTimer {
 public:
  virtual ~WindowTimer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetHandler(std::function<void()> handler) = 0;
};

using TimerFactory = std::function<std::unique_ptr<WindowTimer>()>;

// Test timer: ticks only when Fire() is called, and only while enabled.
class ManualTimer final : public WindowTimer {
 public:
  void SetInterval(int ms) override { interval_ = ms; }
  int Interval() const override { return interval_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  // Returns false when the timer is off and nothing ran.
  bool Fire() {
    if (!enabled_ || !handler_ || in_tick_) return false;
    in_tick_ = true;
    handler_();
    in_tick_ = false;
    return true;
  }

 private:
  int interval_ = 0;
  bool enabled_ = false;
  bool in_tick_ = false;
  std::function<void()> handler_;
};

}  // namespace platform
