#pragma once

#include <QString>

namespace platform {

// 1, 2 or 5 times a power of ten, at least `least`.
double NiceStep(double least);

// A scale number with the decimals its step needs, never "-0".
QString ScaleNumber(double value, double step);

}  // namespace platform
