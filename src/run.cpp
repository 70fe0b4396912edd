#include "run.h"

#include "dialogs/heater_sweep.h"

namespace qmt {

Run::Run(Platform p)
    : platform(std::move(p)),
      link(platform.clock, platform.board, platform.ui, platform.program_folder) {
  // The sweeps run with the heater dialog closed, from the first tick of the run.
  dialogs.StepHeaterSweep = [this](int heater) { StepHeaterSweep(*this, heater); };
}

}  // namespace qmt
