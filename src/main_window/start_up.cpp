/*
 * Loads and closes the main window for the wizard and, at the hand-over, puts the settings, the
 * link and the window into their starting state. The wizard's MainLoaded flag gates both the close
 * and the hand-over, while run.main_window holds the window itself and may be null.
 * StartMainWindow does nothing until LoadMainForm has run; its steps then follow a fixed order,
 * each in its own SkipOnError call.
 */
#include "main_window/start_up.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <stdexcept>

#include "main_window/frmMain.h"
#include "run.h"
#include "wizard/InitForm.h"

namespace qmt {

namespace {

frmMain& MainWindow(Run& run) {
  if (run.main_window.isNull()) throw std::runtime_error("the main window is not loaded");
  return *run.main_window;
}

}  // namespace

void LoadMainForm(Run& run, InitForm& wizard) {
  // An existing window is kept, so the state of the USB box counts only when the window is
  // created.
  if (run.main_window.isNull()) run.main_window = new frmMain(run, wizard.USBCheck->isChecked());
  wizard.MainLoaded = true;
}

void UnloadMainForm(Run& run, InitForm& wizard) {
  if (wizard.MainLoaded && !run.main_window.isNull()) run.main_window->close();
  // Cleared even when the window is already gone, so StartMainWindow returns at once until
  // LoadMainForm runs again.
  wizard.MainLoaded = false;
}

void InitSettings(Run& run) {
  MonitoringState& m = run.monitoring;
  Link& link = run.link;
  m.TimerInterval = 30;
  link.SMBusDelay = 20;
  m.LogInterval = 100;
  run.dialogs.RPMRange = 8000;
  m.MonitorOn = false;
  m.GraphOn = false;
  m.LimitMonitorOn = false;
  m.BargraphOn = false;
  m.BigGraphOn = false;
  run.dialogs.ManualOpen = false;
  link.SMBusDelayOn = true;
  m.MonitorInRW = false;

  // Throws when no window is loaded; the plain settings above are set by then, and everything
  // below is left out.
  frmMain& main = MainWindow(run);
  const QString model = QString::fromStdString(link.DeviceType);
  main.lblTitle->setText(model);
  main.lblVersion->setText("1.1.0");
  main.setWindowTitle(model + " Evaluation Software");

  m.NumLogs = 10000;
  m.GraphType = 1;
  // The fan-control buttons' starting state and LUT8Point come from the chip.
  link.RegisterWritten(1);
  link.RegisterWritten(2);
  link.RegisterWritten(3);
  // Its first tick, 50 ms on, sets the period to TimerInterval.
  main.tmrMain->SetEnabled(true);

  for (HeaterRamp& heater : link.Heaters) {
    heater.PWM = 0;
    heater.SWControl = 0;
    heater.From = 20;
    heater.To = 80;
    heater.Increment = 2;
    heater.Interval = 500;
    heater.StartPending = 0;
  }
}

void StartMainWindow(Run& run, InitForm& wizard) {
  if (!wizard.MainLoaded) return;
  using platform::SkipOnError;
  SkipOnError([&] { InitSettings(run); });
  SkipOnError([&] { MainWindow(run).LayoutBitLabels(); });
  SkipOnError([&] { run.regs.SetUpRegMap(run.link.DeviceType); });
  SkipOnError([&] { MainWindow(run).SetUpRegTree(); });
  SkipOnError([&] { MainWindow(run).DisplayRegister(0); });
  SkipOnError([&] {
    QTreeWidget& tree = *MainWindow(run).TreeView1;
    // For an empty tree topLevelItem(0) returns null, so this throws before the pointer is used.
    if (tree.topLevelItemCount() == 0) throw std::runtime_error("the register tree is empty");
    tree.topLevelItem(0)->setExpanded(true);
  });
  SkipOnError([&] {
    frmMain& main = MainWindow(run);
    main.SSTab1->setCurrentIndex(0);
    main.show();
    main.raise();
    main.activateWindow();
  });
}

}  // namespace qmt
