/*
 * Picks a step of 1, 2 or 5 times a power of ten and writes scale values with decimals to suit it.
 */
#include "platform/ui/scale_steps.h"

#include <algorithm>
#include <cmath>

namespace platform {

double NiceStep(double least) {
  if (!(least > 0) || !std::isfinite(least)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  // For least 0.3, power is 0.1 and the factor 5 gives 0.5.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= least * (1 - 1e-9)) return m * power;
  return 10 * power;
}

QString ScaleNumber(double value, double step) {
  if (std::abs(value) < step * 1e-6) value = 0;
  // Step 0.05 gives 1.3, rounded up to 2 decimals.
  const int decimals =
      step >= 1 ? 0 : std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  return QString::number(value, 'f', decimals);
}

}  // namespace platform
