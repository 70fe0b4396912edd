#pragma once

namespace qmt {

class InitForm;
class Run;

// Loads the main window, hidden, the first time (its load step runs once per run), with
// whether the wizard's USB box is ticked; then the wizard has loaded it.
void LoadMainForm(Run& run, InitForm& wizard);
// Closes the main window when the wizard loaded it (its unload step runs).
void UnloadMainForm(Run& run, InitForm& wizard);
// The hand-over on Finish: start values, bit labels, catalogue, tree, first register, and the
// main window shown on its About tab. A failing step is skipped; a communication failure ends
// the program.
void StartMainWindow(Run& run, InitForm& wizard);
// The start value of every setting; the main window must be loaded.
void InitSettings(Run& run);

}  // namespace qmt
