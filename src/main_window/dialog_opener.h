#pragma once

#include <QPointer>
#include <QWidget>

namespace qmt {

class Run;

// Opens a program dialog: creates it when it does not exist (its constructor runs its load step
// and registers the window), then shows it modeless, without an owner, and brings it to the
// front. A dialog that is already open is only brought to the front; its load step does not run
// again. The slot is the run's pointer to the dialog; it clears itself when the dialog closes.
template <class Dialog>
Dialog* OpenDialog(Run& run, QPointer<Dialog>& slot) {
  if (slot.isNull()) slot = new Dialog(run);
  Dialog* dialog = slot.data();
  if (dialog->isMinimized()) dialog->showNormal();
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

}  // namespace qmt
