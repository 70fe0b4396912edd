#include <QApplication>
#include <memory>

#include "platform/board_library.h"
#include "platform/clock.h"
#include "platform/ui/qt_user_interface.h"
#include "run.h"
#include "wizard/InitForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program ends when the main window's unload step has finished, not when the last
  // window happens to close.
  QApplication::setQuitOnLastWindowClosed(false);

  platform::SteadyClock clock;
  platform::WindowRegistry windows;
  platform::QtUserInterface ui(windows);
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  platform::DynamicBoardLibrary board(platform::kBoardLibraryName, {folder});

  qmt::Run run(qmt::Platform{clock, board, ui,
                             [] { return std::make_unique<platform::QtWindowTimer>(); }, windows,
                             folder});
  qmt::ShowStartupWindow(run);
  return QApplication::exec();
}
