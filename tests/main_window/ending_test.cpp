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

// Every way out of the wizard, with the mouse on its buttons or its close box: the program
// ends normally, the board hears the closing ready request only when the firmware was loaded,
// and nothing is left on screen. The pending events run while the main window unloads, as on
// the desktop, so a wizard deleted under its own handler shows here.
TEST_F(Ending, EveryWayOutOfTheWizardEndsNormallyWithItsBoardTraffic) {
  auto click = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
  const std::vector<uint16_t> ready{0xDF};
  const std::vector<uint16_t> none{};
  struct Step {
    const char* name;
    std::function<sim::BoardOptions()> board;
    std::function<void()> before;
    std::vector<uint16_t> requests;  // after the gesture
  };
  auto chip = [] { return TestRun::StaticBoard(); };
  auto no_chip = [] {
    sim::BoardOptions o = TestRun::StaticBoard();
    o.device_id = 0x00;
    return o;
  };
  auto no_firmware = [] {
    sim::BoardOptions o = TestRun::StaticBoard();
    o.firmware_fails = true;
    return o;
  };
  const Step steps[] = {
      {"welcome", chip, [] {}, none},
      {"medium", chip, [&] { click(wizard->NextCMD); }, none},
      {"results with a chip", chip, [&] { Search(); }, ready},
      {"results with none", no_chip, [&] { Search(); }, ready},
      {"results after a failed firmware download", no_firmware, [&] { Search(); }, none},
      {"medium after Back from the results", chip,
       [&] {
         Search();
         click(wizard->BackCMD);
       },
       ready},
      {"welcome after Back from the results and the medium", chip,
       [&] {
         Search();
         click(wizard->BackCMD);
         click(wizard->BackCMD);
       },
       ready},
  };
  struct Way {
    const char* name;
    std::function<void()> end;
  };
  const Way ways[] = {
      {"Cancel", [&] { click(wizard->CancelCMD); }},
      {"close box", [&] { CloseBox(wizard); }},
  };
  for (const Way& way : ways) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(way.name) + " on " + step.name);
      Start(step.board());
      step.before();
      ASSERT_FALSE(wizard.isNull());
      ASSERT_TRUE(wizard->CancelCMD->isEnabled());
      MarkGesture();
      way.end();
      EXPECT_EQ(RequestsSinceTheGesture(), step.requests);
      EXPECT_TRUE(Closed(wizard));
      EXPECT_TRUE(Closed(main()));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(ShownWindows(), std::vector<std::string>{});
      EXPECT_TRUE(t->ui.messages.empty());
      EXPECT_GE(t->ui.end_calls, 1);
      EXPECT_FALSE(t->ui.ended_with_failure);
    }
  }
}

// The close box while the device-ID polls run: the search stops at its next event pass and
// the program ends as Cancel ends it.
TEST_F(Ending, CloseBoxDuringASlowSearchEndsAsCancelDoes) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.device_id = 0x00;
  Start(o);
  QTest::mouseClick(wizard->NextCMD, Qt::LeftButton);
  size_t polls_at_close = 0;
  t->ui.on_process_events = [&] {
    if (polls_at_close != 0 || wizard.isNull()) return;
    polls_at_close = t->board->trace().size();
    MarkGesture();
    CloseBox(wizard);
  };
  QTest::mouseClick(wizard->NextCMD, Qt::LeftButton);
  ASSERT_NE(polls_at_close, 0u);
  EXPECT_EQ(RequestsSinceTheGesture(), std::vector<uint16_t>{0xDF});
  EXPECT_TRUE(Closed(wizard));
  EXPECT_TRUE(Closed(main()));
  EXPECT_GE(t->ui.end_calls, 1);
  EXPECT_FALSE(t->ui.ended_with_failure);
}

// The chip goes at any transfer of a click that reads several registers: one failed transfer, then the closing ready request, and nothing after it, even
// where a handler run from code caught the end and its caller went on.
TEST_F(Ending, AfterALostChipTheClosingReadyRequestIsTheLastTheBoardHears) {
  auto click_tab = [this](int tab) {
    QTabBar* tabs = main()->SSTab1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  };
  struct Gesture {
    const char* name;
    std::function<void()> before;
    std::function<void()> gesture;
    long transfers;  // that the gesture makes on a working board
  };
  const Gesture gestures[] = {
      {"the first click on Visual Display", [] {}, [&] { click_tab(2); }, 2},
      {"Easy Setup", [&] { click_tab(2); },
       [&] { QTest::mouseClick(main()->cmdEasySetup, Qt::LeftButton); }, 3},
      {"Register Access", [] {}, [&] { click_tab(1); }, 1},
  };
  for (const Gesture& g : gestures) {
    for (long lost_at = 0; lost_at < g.transfers; ++lost_at) {
      SCOPED_TRACE(std::string(g.name) + ", lost at its transfer " + std::to_string(lost_at + 1));
      Start();
      SearchAndFinish();
      g.before();
      MarkGesture();
      board().options().transfers_fail_after = static_cast<long>(t->board->trace().size()) + lost_at;
      g.gesture();
      const std::vector<sim::Request>& trace = t->board->trace();
      ASSERT_GE(trace.size(), requests_before_end + 2);
      EXPECT_EQ(trace.back().request, 0xDF);
      EXPECT_EQ(trace.back().status, sim::kStatusOk);
      const sim::Request& failed = trace[trace.size() - 2];
      EXPECT_NE(failed.status, sim::kStatusOk);
      size_t failures = 0;
      for (size_t i = requests_before_end; i < trace.size(); ++i)
        if (trace[i].status != sim::kStatusOk) ++failures;
      EXPECT_EQ(failures, 1u);
      EXPECT_EQ(t->ui.messages.size(), 1u);
      EXPECT_TRUE(t->ui.ended_with_failure);
      EXPECT_TRUE(Closed(main()));
    }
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
