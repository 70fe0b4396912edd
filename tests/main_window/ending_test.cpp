#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main_window/frmMain.h"
#include "wizard/wizard_driver.h"

namespace {

using testing_support::TestRun;
using wizard_testing::WizardDriver;

// Every road to the end of the program: the board-ready wait still runs, but nothing stays on
// screen frozen while it blocks.
class Ending : public WizardDriver {
 protected:
  struct Road {
    const char* name;
    std::function<void()> before;  // brings the program to where the user ends it
    std::function<void()> end;
    bool comm_failure;
  };

  // The requests from here on are those that the user's gesture brings.
  void MarkGesture() { requests_before_end = t->board->trace().size(); }

  // Also notes what is on screen when the closing board-ready request goes out.
  void Watch() {
    MarkGesture();
    board().on_call = [this](uint16_t request) {
      if (request == 0xDF && !shown_at_wait) shown_at_wait = ShownWindows();
    };
  }

  std::vector<uint16_t> RequestsSinceTheGesture() const {
    std::vector<uint16_t> codes;
    const std::vector<sim::Request>& trace = t->board->trace();
    for (size_t i = requests_before_end; i < trace.size(); ++i) codes.push_back(trace[i].request);
    return codes;
  }

  size_t requests_before_end = 0;
  std::optional<std::vector<std::string>> shown_at_wait;
};

TEST_F(Ending, EveryWindowIsOffTheScreenBeforeTheClosingBoardReadyWait) {
  const Road roads[] = {
      {"close box of the main window with two dialogs open",
       [this] {
         SearchAndFinish();
         main()->cmdSetUpLog->click();
         main()->cmdGraphOptions->click();
       },
       [this] { CloseBox(main()); }, false},
      {"Cancel in the wizard after a search", [this] { Search(); },
       [this] { QTest::mouseClick(wizard->CancelCMD, Qt::LeftButton); }, false},
      {"close box of the wizard after a search", [this] { Search(); },
       [this] { CloseBox(wizard); }, false},
      {"board lost while the main window runs",
       [this] {
         SearchAndFinish();
         board().options().transfers_fail_after = static_cast<long>(t->board->trace().size());
       },
       [this] {
         // Selecting the Register Access tab reads the current register.
         QTabBar* tabs = main()->SSTab1->tabBar();
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
       },
       true},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Start();
    road.before();
    ASSERT_FALSE(ShownWindows().empty());
    shown_at_wait.reset();
    Watch();
    road.end();

    ASSERT_TRUE(shown_at_wait.has_value()) << "no board-ready request at the end";
    EXPECT_EQ(*shown_at_wait, std::vector<std::string>{});
    // The failed read, then the one board-ready request of a board that answers it at once.
    const std::vector<uint16_t> expected =
        road.comm_failure ? std::vector<uint16_t>{0xDE, 0xDF} : std::vector<uint16_t>{0xDF};
    EXPECT_EQ(RequestsSinceTheGesture(), expected);
    EXPECT_EQ(t->ui.messages.size(), road.comm_failure ? 1u : 0u);
    EXPECT_GE(t->ui.end_calls, 1);
    EXPECT_EQ(t->ui.ended_with_failure, road.comm_failure);
  }
}

TEST_F(Ending, BoardThatNeverAnswersIsStillAskedAThousandTimesWithNothingOnScreen) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.never_ready = true;
  Start(o);
  SearchAndFinish();
  MarkGesture();
  std::vector<std::string> shown_during_wait;
  board().on_call = [&](uint16_t) {
    for (const std::string& name : ShownWindows()) shown_during_wait.push_back(name);
  };
  const double start = t->clock.Now();
  CloseBox(main());
  EXPECT_EQ(RequestsSinceTheGesture(), std::vector<uint16_t>(1000, 0xDF));
  EXPECT_GE(t->clock.Now() - start, 200.0);
  EXPECT_TRUE(shown_during_wait.empty());
  EXPECT_FALSE(t->ui.ended_with_failure);
}

}  // namespace
