#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "monitoring/data_log_file.h"
#include "monitoring/frmLogging.h"
#include "platform/convert.h"
#include "run.h"

namespace qmt {

void frmMain::cmdLogData_Click() {
  // The log's own state decides, not the caption: a running log can always be stopped.
  if (run_.monitoring.Logging) {
    StopLogging();
  } else {
    OpenDialog(run_, run_.logging);
  }
}

void frmMain::WriteLogEntry(int32_t start) {
  MonitoringState& m = run_.monitoring;
  m.LogLine = LogEntryText(run_.platform.clock.Now() - start, m.LogChannels, m.Readings);
  if (m.LogFile == nullptr || !m.LogFile->WriteLine(m.LogLine)) {
    StopLogging();
    run_.platform.ui.MessageBox("Cannot write to the log file " + m.LogFileName + "; logging stopped",
                                platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "");
    return;
  }
  ++m.LogCount;
  if (lblLogEntries != nullptr) lblLogEntries->setText(QString::number(m.LogCount));
  if (m.NumLogs != 0 && prgbarLog != nullptr) prgbarLog->setValue(prgbarLog->value() + 1);
}

void frmMain::StopLogging() {
  // Also runs on a communication failure and when the window closes: it must be safe to call
  // again, and with no log running.
  MonitoringState& m = run_.monitoring;
  m.Logging = false;
  m.LogStart = 0;
  m.LogFile.reset();
  if (cmdLogData != nullptr) {
    cmdLogData->setText("Log Data To File...");
    QFont normal = cmdLogData->font();
    normal.setBold(false);
    cmdLogData->setFont(normal);
  }
}

}  // namespace qmt
