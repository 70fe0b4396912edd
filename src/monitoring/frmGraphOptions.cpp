/*
 * Lets the user edit the monitoring and link settings held in Run. Form_Load copies them into the
 * controls when the dialog is built, and Apply copies the controls back. Apply also opens the
 * large graph when its box is ticked and switches the main window to the chosen chart. OK is Apply
 * followed by Cancel, and Cancel only closes the dialog.
 */
#include "monitoring/frmGraphOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "dialogs/dialog_controls.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "monitoring/chart_design.h"
#include "monitoring/frmBigGraph.h"
#include "platform/convert.h"
#include "run.h"

namespace qmt {

// Only a ticked box counts; unticked and greyed are both False.
using dialog::SetTicked;
using dialog::Ticked;

frmGraphOptions::frmGraphOptions(Run& run) : run_(run) {
  // Closing deletes the dialog, so entries that were not applied are lost with it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Options");
  // Comes first because the click connections and Form_Load use the controls created here.
  BuildLayout();
  dialog::OnClick(cmdApply, this, &frmGraphOptions::cmdApply_Click);
  dialog::OnClick(cmdCancel, this, &frmGraphOptions::cmdCancel_Click);
  dialog::OnClick(cmdOK, this, &frmGraphOptions::cmdOK_Click);
  run_.platform.windows.Register(this);
  platform::RunHandler([&] { Form_Load(); });
}

// Qt's parent links own the controls, so the members are plain pointers and need no delete.
void frmGraphOptions::BuildLayout() {
  Frame1 = new QGroupBox("Enable Events", this);
  chkEnMonitor = new QCheckBox("Enable Monitoring", Frame1);
  chkEnGraph = new QCheckBox("Enable Graphing", Frame1);
  chkEnBargraph = new QCheckBox("Enable Bargraph", Frame1);
  chkLimitMonitor = new QCheckBox("Enable Limit Monitor", Frame1);
  chkMonInRW = new QCheckBox("Enable Monitoring in Read/Write tab", Frame1);
  auto* events = new QVBoxLayout(Frame1);
  for (QCheckBox* box : {chkEnMonitor, chkEnGraph, chkEnBargraph, chkLimitMonitor, chkMonInRW})
    events->addWidget(box);

  Frame2 = new QGroupBox("Graph Options", this);
  // The three radio buttons share Frame2 as their parent, which makes Qt keep them mutually
  // exclusive.
  optGraphType[0] = new QRadioButton("Graph Temperature only", Frame2);
  optGraphType[1] = new QRadioButton("Graph Fan Speed only", Frame2);
  optGraphType[2] = new QRadioButton("Graph Temperature and Fan Speed", Frame2);
  chkBigGraph = new QCheckBox("Full-screen Graph", Frame2);
  auto* graph = new QVBoxLayout(Frame2);
  for (QRadioButton* opt : optGraphType) graph->addWidget(opt);
  graph->addWidget(chkBigGraph);

  Frame3 = new QGroupBox("Timing", this);
  Label2 = new QLabel("Monitoring Interval (ms)", Frame3);
  txtInterval = new QLineEdit(Frame3);
  auto* timing = new QHBoxLayout(Frame3);
  timing->addWidget(Label2);
  timing->addWidget(txtInterval);

  Frame4 = new QGroupBox("SMBus Delay", this);
  chkSMBusDelay = new QCheckBox("Enable SMBus Delay", Frame4);
  Label1 = new QLabel("Delay (ms)", Frame4);
  txtSMBusDelay = new QLineEdit(Frame4);
  auto* smbus = new QGridLayout(Frame4);
  smbus->addWidget(chkSMBusDelay, 0, 0, 1, 2);
  smbus->addWidget(Label1, 1, 0);
  smbus->addWidget(txtSMBusDelay, 1, 1);

  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdApply = new QPushButton("Apply", this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Frame1, 0, 0);
  grid->addWidget(Frame2, 0, 1);
  grid->addWidget(Frame3, 1, 0);
  grid->addWidget(Frame4, 1, 1);
  grid->addLayout(dialog::ButtonRow({cmdOK, cmdCancel, cmdApply}), 2, 0, 1, 2);
}

void frmGraphOptions::cmdApply_Click() {
  MonitoringState& m = run_.monitoring;
  Link& link = run_.link;

  // The main timer needs a positive period that fits its 16-bit field.
  const std::optional<int16_t> interval =
      platform::RoundToWhole<int16_t>(dialog::Typed(txtInterval));
  // The optional is tested before it is read, since reading an empty one is undefined. A typed 0
  // is refused and keeps the old period.
  if (interval && *interval >= 1) {
    m.TimerInterval = *interval;
  } else {
    // The box goes back to the period kept, so that it shows what the timer runs with.
    const std::string kept = platform::DecimalText(static_cast<double>(m.TimerInterval));
    txtInterval->setText(QString::fromStdString(kept));
    // A refused interval does not end the Apply: the settings below are still taken over, and
    // after OK the dialog still closes.
    run_.platform.ui.MessageBox(
        "The monitoring interval must be a whole number of milliseconds from 1 to 32767. It stays at " +
            kept + " ms.",
        platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "Options");
  }

  // A delay below 0 means none; one beyond single precision is held at its largest value.
  double delay = dialog::Typed(txtSMBusDelay);
  // Written as a negated test so that a NaN also becomes 0; a plain "delay <= 0" would let it
  // through.
  if (!(delay > 0)) delay = 0;
  // The limit is applied before the cast because converting a double outside the range of float is
  // undefined.
  delay = std::min(delay, static_cast<double>(std::numeric_limits<float>::max()));
  link.SMBusDelay = static_cast<float>(delay);

  m.MonitorOn = Ticked(chkEnMonitor);
  m.GraphOn = Ticked(chkEnGraph);
  m.BargraphOn = Ticked(chkEnBargraph);
  m.BigGraphOn = Ticked(chkBigGraph);
  m.LimitMonitorOn = Ticked(chkLimitMonitor);
  link.SMBusDelayOn = Ticked(chkSMBusDelay);
  m.MonitorInRW = Ticked(chkMonInRW);

  // At most one of these three tests holds, as the buttons are exclusive. With none checked,
  // GraphType keeps its value.
  if (optGraphType[2]->isChecked()) m.GraphType = 1;
  if (optGraphType[1]->isChecked()) m.GraphType = 2;
  if (optGraphType[0]->isChecked()) m.GraphType = 3;

  // Comes after GraphType is stored, because the large window reads it in Form_Resize to choose
  // its visible chart.
  if (Ticked(chkBigGraph)) OpenDialog(run_, run_.big_graph);

  // Without a main window or its charts the switch is skipped, but GraphType has been stored all
  // the same.
  if (frmMain* main = run_.main_window; main && main->stpTempFan && main->stpFan && main->stpTemp)
    ShowChartOfGraphType(*main->stpTempFan, *main->stpFan, *main->stpTemp, m.GraphType);
}

// Settings taken over by an earlier Apply stay in force; nothing is restored here.
void frmGraphOptions::cmdCancel_Click() { close(); }

void frmGraphOptions::cmdOK_Click() {
  // Applied first, while the dialog and its controls are still in place, since closing leads to
  // their deletion.
  cmdApply_Click();
  cmdCancel_Click();
}

// The counterpart of cmdApply_Click: a setting handled there must be loaded here too, or Apply
// would overwrite it with the control's initial state.
void frmGraphOptions::Form_Load() {
  const MonitoringState& m = run_.monitoring;
  const Link& link = run_.link;
  txtInterval->setText(dialog::Decimal(m.TimerInterval));
  txtSMBusDelay->setText(QString::fromStdString(platform::DecimalText(link.SMBusDelay)));
  SetTicked(chkEnMonitor, m.MonitorOn);
  SetTicked(chkEnGraph, m.GraphOn);
  SetTicked(chkEnBargraph, m.BargraphOn);
  SetTicked(chkLimitMonitor, m.LimitMonitorOn);
  SetTicked(chkBigGraph, m.BigGraphOn);
  SetTicked(chkSMBusDelay, link.SMBusDelayOn);
  SetTicked(chkMonInRW, m.MonitorInRW);
  // A GraphType outside 1 to 3 leaves all buttons unchecked, and Apply then changes it only if the
  // user picks one.
  switch (m.GraphType) {
    case 1: optGraphType[2]->setChecked(true); break;
    case 2: optGraphType[1]->setChecked(true); break;
    case 3: optGraphType[0]->setChecked(true); break;
    default: break;
  }
}

}  // namespace qmt
