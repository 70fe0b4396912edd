#include "dialogs/heater_sweep.h"

#include <QLineEdit>
#include <algorithm>

#include "dialogs/dialog_controls.h"
#include "dialogs/frmHeaters.h"
#include "run.h"

namespace qmt {

namespace {

// 255 tells the board to leave a heater as it is.
constexpr int32_t kHeaterUnchanged = 255;
constexpr double kReadBackWait = 0.005;

}  // namespace

void ShowHeaterPWM(Run& run, int16_t index, int32_t value) {
  if (!run.dialogs.HeatersOpen || run.heaters.isNull() || index < 0 || index > 1) return;
  run.heaters->txtPWM[static_cast<size_t>(index)]->setText(dialog::Decimal(value));
}

void StepHeaterSweep(Run& run, int heater) {
  if (heater != 0 && heater != 1) return;
  Link& link = run.link;
  HeaterRamp& ramp = link.Heaters[static_cast<size_t>(heater)];

  auto send = [&](int32_t value) {
    // A duty from a read-back beyond 100 is never passed on, nor mistaken for "unchanged".
    value = std::clamp(value, 0, 100);
    if (heater == 0)
      link.SetHeaterPWM(value, kHeaterUnchanged);
    else
      link.SetHeaterPWM(kHeaterUnchanged, value);
    ShowHeaterPWM(run, static_cast<int16_t>(heater), value);
  };

  if (ramp.StartPending != 0) {
    send(ramp.From);
    ramp.StartPending = 0;
    return;
  }

  // The sweep moves on from what the board reports, not from what it was last sent.
  link.ReadHeaterPWM();
  platform::WaitSeconds(run.platform.clock, kReadBackWait);
  const int32_t pwm = ramp.PWM;
  if (ramp.Rising != 0) {
    if (pwm + ramp.Increment >= ramp.To) {
      send(ramp.To);
      ramp.Rising = 0;
    } else {
      send(pwm + ramp.Increment);
    }
  } else {
    if (pwm - ramp.Increment <= ramp.From) {
      send(ramp.From);
      ramp.Rising = -1;
    } else {
      send(pwm - ramp.Increment);
    }
  }
}

}  // namespace qmt
