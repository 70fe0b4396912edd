#include "run.h"

namespace qmt {

Run::Run(Platform p)
    : platform(std::move(p)),
      link(platform.clock, platform.board, platform.ui, platform.program_folder) {}

}  // namespace qmt
