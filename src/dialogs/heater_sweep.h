#pragma once

#include <cstdint>

namespace qmt {

class Run;

// Writes a heater's duty value into its PWM box of the heater dialog, only while that dialog
// is open; it never opens the dialog.
void ShowHeaterPWM(Run& run, int16_t index, int32_t value);

// One step of heater 0's or heater 1's software sweep, once the main timer has found it due.
void StepHeaterSweep(Run& run, int heater);

}  // namespace qmt
