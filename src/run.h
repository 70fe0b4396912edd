#pragma once

#include <QLocale>
#include <QPointer>
#include <string>

#include "dialogs/dialogs_state.h"
#include "link/link.h"
#include "main_window/main_window_state.h"
#include "monitoring/monitoring_state.h"
#include "platform/board_library.h"
#include "platform/clock.h"
#include "platform/ui/qt_user_interface.h"
#include "platform/user_interface.h"
#include "platform/window_timer.h"
#include "registers/reg_map.h"

namespace qmt {

class InitForm;
class frmMain;
class frmSetupLog;
class frmGraphOptions;
class frmBigGraph;
class frmLogging;
class frmAutoControl;
class frmConfig;
class frmManual;
class frmLookup;
class frmThermTemp;
class frmThermTimer;
class frmHeaters;

// What one run of the program is given: its clock, board library, desktop, timers and the
// user's locale.
struct Platform {
  platform::Clock& clock;
  platform::BoardLibrary& board;
  platform::UserInterface& ui;
  platform::TimerFactory make_timer;
  platform::WindowRegistry& windows;
  std::string program_folder;
  // Only the date-and-time lines of the files and the lookup-table loader's numbers follow it;
  // every other number is written and read with a point.
  QLocale locale = QLocale::system();
};

// All program-wide state of one run, grouped by the module that owns it. main() makes one;
// a test makes a fresh one with its own board and clock.
class Run {
 public:
  explicit Run(Platform platform);
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Platform platform;
  Link link;
  RegMapStuff regs;
  MainWindowState main;
  MonitoringState monitoring;
  DialogsState dialogs;

  // The program's windows, each a single instance; null while it does not exist.
  QPointer<InitForm> wizard;
  QPointer<frmMain> main_window;
  QPointer<frmSetupLog> setup_log;
  QPointer<frmGraphOptions> graph_options;
  QPointer<frmBigGraph> big_graph;
  QPointer<frmLogging> logging;
  QPointer<frmAutoControl> auto_control;
  QPointer<frmConfig> config;
  QPointer<frmManual> manual;
  QPointer<frmLookup> lookup;
  QPointer<frmThermTemp> therm_temp;
  QPointer<frmThermTimer> therm_timer;
  QPointer<frmHeaters> heaters;
};

}  // namespace qmt
