#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QWindow>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main_window/frmMain.h"
#include "support/test_run.h"
#include "wizard/InitForm.h"

namespace wizard_testing {

// Drives the start-up wizard as a user would, against a fresh run with a simulated board.
class WizardDriver : public ::testing::Test {
 protected:
  void Start(sim::BoardOptions options = testing_support::TestRun::StaticBoard()) {
    t = std::make_unique<testing_support::TestRun>(std::move(options));
    wizard = qmt::ShowStartupWindow(*t->run);
  }

  // Welcome -> medium -> search.
  void Search() {
    wizard->NextCMD->click();
    wizard->NextCMD->click();
  }

  // Search, then Finish on the first line.
  void SearchAndFinish() {
    Search();
    ASSERT_TRUE(wizard->FinishCMD->isEnabled());
    wizard->FinishCMD->click();
  }

  qmt::Run& run() { return *t->run; }
  qmt::frmMain* main() { return t->run->main_window.data(); }
  sim::Board& board() { return *t->board; }

  // Device-ID polls so far, as the device addresses they went to.
  std::vector<int32_t> Polls() const {
    std::vector<int32_t> out;
    for (const sim::Request& r : t->board->trace())
      if (r.request == 0xDE && r.direction == 1 && r.index == 0x3D) out.push_back(r.value);
    return out;
  }
  size_t BoardReadyRequests() const { return t->Requests(0xDF).size(); }

  // A closed window is hidden at once and deleted on the next event pass.
  static bool Closed(const QWidget* w) { return w == nullptr || w->isHidden(); }

  // The window's close box: the close request reaches the window as the window system sends it.
  static void CloseBox(QWidget* w) {
    ASSERT_NE(w->windowHandle(), nullptr);
    QCloseEvent request;
    QCoreApplication::sendEvent(w->windowHandle(), &request);
  }

  // The program's windows on screen now, by object name.
  static std::vector<std::string> ShownWindows() {
    std::vector<std::string> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shown.push_back(w->objectName().toStdString());
    return shown;
  }

  std::unique_ptr<testing_support::TestRun> t;
  QPointer<qmt::InitForm> wizard;
};

}  // namespace wizard_testing
