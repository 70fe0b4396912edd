/*
 * Gathers the settings of a new data log, creates its file and starts the log. The constructor
 * builds the controls, connects the buttons and loads the current settings from the shared
 * monitoring state. Pressing OK checks both numbers, asks for a path and writes two heading lines;
 * only then does it switch the shared state to the new log, which the main window's timer fills
 * from there on. A refusal or a cancelled file choice leaves the dialog open for another try.
 */
#include "monitoring/frmLogging.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "dialogs/dialog_controls.h"
#include "main_window/frmMain.h"
#include "monitoring/data_log_file.h"
#include "platform/convert.h"
#include "platform/ui/locale_text.h"
#include "platform/ui/twips.h"
#include "run.h"

namespace qmt {

namespace {

using platform::Px;

// Check boxes of the "Measurements" frame, in twips: the design's tops, and the single-remote
// chip's tops for its four boxes.
constexpr int kCheckLeft = 240;
constexpr int kCheckWidth = 1575;
constexpr int kCheckHeight = 255;
constexpr std::array<int, 6> kDesignTops{240, 600, 960, 1320, 1680, 2040};
// Indexed like kDesignTops; the zeros at 2 and 4 belong to boxes that Form_Load hides and are
// never used.
constexpr std::array<int, 6> kSingleRemoteTops{600, 960, 0, 1320, 0, 1680};
constexpr int kFrameWidth = 2055;
constexpr int kFrameHeight = 2415;

constexpr const char* kLogFilter = "Text Files (*.xls)|*.xls";

}  // namespace

frmLogging::frmLogging(Run& run) : run_(run) {
  // close() therefore ends the dialog's life, which is why both button handlers call it as their
  // last statement.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Logging");
  BuildLayout();
  dialog::OnClick(cmdOK, this, &frmLogging::cmdOK_Click);
  dialog::OnClick(cmdCancel, this, &frmLogging::cmdCancel_Click);
  run_.platform.windows.Register(this);
  platform::RunHandler([&] { Form_Load(); });
}

void frmLogging::BuildLayout() {
  Frame1 = new QGroupBox("Options", this);
  Label1 = new QLabel("Logging Interval (ms)", Frame1);
  txtLogInt = new QLineEdit(Frame1);
  txtLogInt->setObjectName("txtLogInt");
  Label2 = new QLabel("Max Number of  Log Entries", Frame1);
  txtNumLogs = new QLineEdit(Frame1);
  txtNumLogs->setObjectName("txtNumLogs");
  Label3 = new QLabel("(Set to zero for unlimited entries)", Frame1);
  auto* options = new QGridLayout(Frame1);
  options->addWidget(Label1, 0, 0);
  options->addWidget(txtLogInt, 0, 1);
  options->addWidget(Label2, 1, 0);
  options->addWidget(txtNumLogs, 1, 1);
  options->addWidget(Label3, 2, 0, 1, 2);

  Frame2 = new QGroupBox("Measurements", this);
  // The design's tops count from below the frame's title.
  const int title = Frame2->fontMetrics().height();
  // The check boxes are placed by hand without a layout, so the frame can't work out its size from
  // them and needs an explicit minimum.
  Frame2->setMinimumSize(Px(kFrameWidth), Px(kFrameHeight) + title);
  const char* captions[] = {"Local", "Remote1", "Remote2", "Fan1", "Fan2", "THERM%"};
  for (size_t k = 0; k < chkLog.size(); ++k) {
    chkLog[k] = new QCheckBox(captions[k], Frame2);
    chkLog[k]->setObjectName(QString("chkLog%1").arg(k));
    chkLog[k]->setGeometry(Px(kCheckLeft), title + Px(kDesignTops[k]), Px(kCheckWidth), Px(kCheckHeight));
  }

  cmdOK = new QPushButton("OK", this);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton("Cancel", this);

  auto* frames = new QHBoxLayout;
  frames->addWidget(Frame1, 1);
  frames->addWidget(Frame2);
  auto* root = new QVBoxLayout(this);
  root->addLayout(frames);
  root->addLayout(dialog::ButtonRow({cmdOK, cmdCancel}));
}

// Adapts the boxes to the chip, then copies the settings into the controls. The move is relative
// to the design positions, so this must run once per dialog, after BuildLayout.
void frmLogging::Form_Load() {
  if (run_.link.DeviceType == "QMT4471") {
    chkLog[2]->hide();
    chkLog[4]->hide();
    chkLog[1]->setText("Remote");
    chkLog[3]->setText("Fan Speed");
    // Swapping one top for the other keeps the title offset: THERM% goes from title + Px(2040) to
    // title + Px(1680), closing the gap left by the hidden boxes.
    for (size_t k : {0, 1, 3, 5})
      chkLog[k]->move(chkLog[k]->x(), chkLog[k]->y() - Px(kDesignTops[k]) + Px(kSingleRemoteTops[k]));
  }
  const MonitoringState& m = run_.monitoring;
  for (size_t k = 0; k < chkLog.size(); ++k)
    dialog::SetTicked(chkLog[k], m.LogChannels[k]);
  txtLogInt->setText(dialog::Decimal(m.LogInterval));
  txtNumLogs->setText(dialog::Decimal(m.NumLogs));
}

// Only shows the message; the caller must return before close() so the user can correct the entry.
void frmLogging::Refuse(const std::string& text) {
  run_.platform.ui.MessageBox(text, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "");
}

void frmLogging::cmdOK_Click() {
  MonitoringState& m = run_.monitoring;

  // Everything that can be refused is checked before the file exists, so a refused value never
  // leaves a half-started log behind.
  double interval_typed = dialog::Typed(txtLogInt);
  if (interval_typed == 0) interval_typed = 100;
  // Below 0 is kept as typed: the main timer then writes an entry on every tick.
  const std::optional<int32_t> interval = platform::RoundToWhole<int32_t>(interval_typed);
  // Empty when the number is outside the 32-bit range, as 3000000000 is.
  if (!interval) {
    Refuse("The logging interval does not fit in 32 bits");
    return;
  }
  const std::optional<int32_t> count =
      platform::RoundToWhole<int32_t>(dialog::Typed(txtNumLogs));
  // The sign is tested after rounding, so -0.4 becomes 0 and means no limit, while -1 is refused.
  if (!count || *count < 0) {
    Refuse("The number of log entries must be 0 or a whole number up to 2147483647");
    return;
  }

  // An empty path counts as a cancelled choice: no message, and the dialog stays open.
  const std::string path = run_.platform.ui.ShowSave({kLogFilter, "", run_.platform.program_folder, ""});
  if (path.empty()) return;
  m.LogFileName = path;
  // Held locally until both heading lines are written, so each early return below closes this file
  // and leaves m.LogFile as it was.
  auto file = std::make_unique<DataLogFile>(path);
  if (!file->is_open()) {
    Refuse("Cannot create the log file " + path);
    return;
  }
  // The heading and the stored channels come from this one copy, so the columns of later entries
  // match the heading.
  std::array<bool, 6> channels{};
  for (size_t k = 0; k < channels.size(); ++k) channels[k] = dialog::Ticked(chkLog[k]);
  const std::string header = LogHeaderText(channels);
  if (!file->WriteLine("Started At: " + platform::CurrentDateTimeText(run_.platform.locale)) || !file->WriteLine("\t" + header)) {
    Refuse("Cannot write the log file " + path);
    return;
  }

  // Nothing is refused from here on. The assignment also destroys the file object of an earlier
  // log, if one is still held.
  m.LogFile = std::move(file);
  m.LogChannels = channels;
  m.LogLine = header;
  m.LogInterval = *interval;
  m.NumLogs = *count;
  m.LogCount = 0;
  // Zero tells the timer that no entry has been written yet; it sets the start time with the first
  // one.
  m.LogStart = 0;
  m.Logging = true;
  if (frmMain* w = run_.main_window.data()) {
    // Without a limit the maximum is left alone: a QProgressBar whose minimum and maximum are both
    // 0 turns into a busy indicator. WriteLogEntry doesn't advance the bar in that case either.
    if (m.NumLogs != 0) w->prgbarLog->setMaximum(m.NumLogs);
    w->prgbarLog->setValue(0);
    w->lblLogEntries->setText("0");
    // StopLogging puts the caption and the normal font weight back.
    w->cmdLogData->setText("Click to stop...");
    QFont bold = w->cmdLogData->font();
    bold.setBold(true);
    w->cmdLogData->setFont(bold);
  }
  close();
}

void frmLogging::cmdCancel_Click() { close(); }

}  // namespace qmt
