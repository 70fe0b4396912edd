/*
 * Builds a small window, a caption above a two-entry list, entirely in its constructor; the
 * entries are literal text and do not follow the current settings.
 */
#include "main_window/frmSetupLog.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "run.h"

namespace qmt {

frmSetupLog::frmSetupLog(Run& run) {
  // Closing the window also deletes it, so a plain pointer kept elsewhere would dangle.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmSetupLog");
  setWindowTitle("Easy Setup Log");

  Label1 = new QLabel("Actions performed when Easy Setup is selected", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  lstSetupLog = new QListWidget(this);
  lstSetupLog->setObjectName("lstSetupLog");
  lstSetupLog->addItems({"Enable Monitoring", "Enable Graphing"});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  layout->addWidget(Label1);
  layout->addWidget(lstSetupLog);
  resize(320, 180);

  run.platform.windows.Register(this);
}

}  // namespace qmt
