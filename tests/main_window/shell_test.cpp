/*
 * Drives the main window through the wizard as a user would and checks what reaches the simulated
 * board. Most tests call Start, then Search or SearchAndFinish, then click controls and compare
 * the recorded register traffic, the shared run state and the open windows. The trace keeps
 * growing, so tests clear it just before the action they measure. The cases cover loading,
 * closing, tab changes, Easy Setup, its log window, keyboard input and hooks called after the
 * window is gone.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/frmConfig.h"
#include "main_window/frmMain.h"
#include "main_window/frmSetupLog.h"
#include "monitoring/frmGraphOptions.h"
#include "platform/ui/indicator_lamp.h"
#include "wizard/wizard_driver.h"

namespace {

using testing_support::TestRun;
using wizard_testing::WizardDriver;

// Records how many board-ready requests had been sent when a watched window closed.
class CloseRecorder : public QObject {
 public:
  // Keeps only a reference, so the TestRun must outlive the recorder.
  explicit CloseRecorder(const TestRun& t) : t_(t) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // The filter sees the event before the watched window handles it, so the count is the one from
    // before the close takes effect.
    if (event->type() == QEvent::Close) ready_requests_at_close.push_back(t_.Requests(0xDF).size());
    // Returning false passes the event on. With true the window would never get its close event.
    return false;
  }
  std::vector<size_t> ready_requests_at_close;

 private:
  const TestRun& t_;
};

using Shell = WizardDriver;

TEST_F(Shell, LoadWithUsbDownloadsTurnsTheLampGreenAndWaitsForTheBoard) {
  Start();
  const double start = t->clock.Now();
  Search();
  EXPECT_EQ(t->board->firmware_loads().size(), 1u);
  EXPECT_FALSE(run().link.FirmwareFailed);
  EXPECT_FALSE(main()->Shape1->isHidden());
  EXPECT_EQ(main()->Shape1->FillColor(), QColor(0, 255, 0));
  ASSERT_FALSE(t->board->trace().empty());
  // The very first request in the trace is the board-ready one, so nothing was sent to the board
  // ahead of it.
  EXPECT_EQ(t->board->trace().front().request, 0xDF);
  EXPECT_EQ(BoardReadyRequests(), 1u);
  // 20 ms pause, then the board-ready request and its 0.2 s, then one 20 ms poll.
  EXPECT_GE(t->clock.Now() - start, 0.24);

  wizard->FinishCMD->click();
  EXPECT_FALSE(main()->Shape1->isHidden());
  EXPECT_EQ(main()->Shape1->FillColor(), QColor(0, 255, 0));
}

TEST_F(Shell, LoadWithoutUsbLeavesTheLampHiddenAndDownloadsNothing) {
  // This local run hides the fixture's t. The window is built directly, with no wizard and no
  // search.
  TestRun t;
  auto* main = new qmt::frmMain(*t.run, false);
  t.run->main_window = main;
  // The lamp is already red at this point, but hidden, so the colour alone doesn't tell what the
  // user sees.
  EXPECT_TRUE(main->Shape1->isHidden());
  EXPECT_EQ(main->Shape1->FillColor(), QColor(255, 0, 0));
  EXPECT_TRUE(t.board->firmware_loads().empty());
  EXPECT_TRUE(t.board->trace().empty());
  EXPECT_FALSE(t.run->link.FirmwareFailed);
}

TEST_F(Shell, ClosingTheMainWindowClosesBothDialogsBeforeTheBoardReadyWait) {
  Start();
  SearchAndFinish();
  main()->cmdSetUpLog->click();
  main()->cmdGraphOptions->click();
  QWidget* setup_log = run().setup_log.data();
  QWidget* options = run().graph_options.data();
  ASSERT_NE(setup_log, nullptr);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(setup_log->isVisible());
  EXPECT_TRUE(options->isVisible());

  CloseRecorder recorder(*t);
  setup_log->installEventFilter(&recorder);
  options->installEventFilter(&recorder);
  // Taken after loading, which has already sent board-ready requests of its own. Only the
  // difference from here on belongs to the close.
  const size_t before = BoardReadyRequests();
  main()->close();

  // Two entries, both equal to the earlier count, show that each close event came before the new
  // request. The count rises by one only afterwards.
  EXPECT_EQ(recorder.ready_requests_at_close, (std::vector<size_t>{before, before}));
  EXPECT_TRUE(Closed(setup_log));
  EXPECT_TRUE(Closed(options));
  EXPECT_TRUE(Closed(main()));
  EXPECT_EQ(BoardReadyRequests(), before + 1);
  EXPECT_EQ(t->ui.end_calls, 1);
  EXPECT_FALSE(main()->tmrMain->Enabled());
}

TEST_F(Shell, ClosingAfterAFailedDownloadSendsNoBoardReadyRequest) {
  sim::BoardOptions o = TestRun::StaticBoard();
  // The option has to be set before Start, which receives the finished options for the board.
  o.firmware_fails = true;
  Start(o);
  Search();
  // Nothing is found; the main window, still hidden, is closed as Cancel would.
  main()->close();
  // The count covers the whole run, so zero means that neither the load nor the close asked the
  // board.
  EXPECT_EQ(BoardReadyRequests(), 0u);
  EXPECT_GE(t->ui.end_calls, 1);
}

TEST_F(Shell, NeverReadyBoardIsAskedAThousandTimesAtLoadAndAtClose) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.never_ready = true;
  Start(o);
  Search();
  // A board that never answers ready ends the wait after 1000 requests instead of hanging. Closing
  // starts a fresh wait of the same length, so the total reaches 1000 + 1000 = 2000, and Finish
  // adds none.
  EXPECT_EQ(BoardReadyRequests(), 1000u);
  wizard->FinishCMD->click();
  main()->close();
  EXPECT_EQ(BoardReadyRequests(), 2000u);
}

TEST_F(Shell, RegisterAccessTabReadsTheCurrentRegisterAgainOtherTabsReadNothing) {
  Start();
  SearchAndFinish();
  run().main.CurrentReg = 5;
  const int32_t address = run().regs.RegMap[5].Address;

  t->board->ClearTrace();
  // Setting the index that is already current signals no change in Qt. Going to tab 3 first makes
  // the return to tab 0 a real change.
  main()->SSTab1->setCurrentIndex(3);
  main()->SSTab1->setCurrentIndex(0);
  EXPECT_TRUE(t->board->trace().empty());

  main()->SSTab1->setCurrentIndex(1);
  // Compares the whole list, so a second read of the register would fail as well.
  EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{address});
  EXPECT_EQ(main()->lblRegDescription->text().toStdString(), run().regs.RegMap[5].Description);

  main()->SSTab1->setCurrentIndex(2);
  EXPECT_TRUE(run().monitoring.VisualSetUp);
}

TEST_F(Shell, EasySetupSetsBit0AndTheHookDisablesManual) {
  Start();
  // Bit 7 set from the start: the hand-over leaves automatic control enabled.
  board().SetRegister(1, 0x80);
  SearchAndFinish();
  EXPECT_FALSE(main()->cmdManual->isEnabled());
  // Enabled again, as the fan configuration dialog's Apply would.
  main()->cmdManual->setEnabled(true);
  t->board->ClearTrace();
  // Manual was switched on by hand just above. Otherwise the later check that it is disabled would
  // pass on the state left by the hand-over, without Easy Setup doing anything.
  main()->cmdEasySetup->click();

  // Bit 0 is added to the value already there: 0x80 | 0x01 = 0x81. A plain write of 1 would lose
  // bit 7.
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{1, 0x81}}));
  const std::vector<int32_t> reads = t->RegisterReads();
  // Only the first two reads are fixed. More may follow, so the size is a lower bound that also
  // guards the two index accesses.
  ASSERT_GE(reads.size(), 2u);
  EXPECT_EQ(reads[0], 1);
  EXPECT_EQ(reads[1], 1);
  EXPECT_EQ(board().Register(1), 0x81);
  EXPECT_FALSE(main()->cmdManual->isEnabled());
  EXPECT_TRUE(main()->cmdAuto->isEnabled());
  EXPECT_TRUE(main()->cmdSetLookups->isEnabled());
  const qmt::MonitoringState& m = run().monitoring;
  EXPECT_TRUE(m.MonitorOn);
  EXPECT_TRUE(m.GraphOn);
  EXPECT_TRUE(m.LimitMonitorOn);
  EXPECT_TRUE(m.BargraphOn);
  EXPECT_FALSE(m.BigGraphOn);
  EXPECT_TRUE(main()->optMeasure[0]->isChecked());
  EXPECT_EQ(run().setup_log, nullptr);
}

TEST_F(Shell, SetupLogOpensOnceAndListsWhatEasySetupDoes) {
  Start();
  SearchAndFinish();
  main()->cmdSetUpLog->click();
  qmt::frmSetupLog* log = run().setup_log.data();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->windowTitle(), "Easy Setup Log");
  EXPECT_EQ(log->Label1->text(), "Actions performed when Easy Setup is selected");
  ASSERT_EQ(log->lstSetupLog->count(), 2);
  EXPECT_EQ(log->lstSetupLog->item(0)->text(), "Enable Monitoring");
  EXPECT_EQ(log->lstSetupLog->item(1)->text(), "Enable Graphing");
  EXPECT_TRUE(log->isVisible());
  EXPECT_EQ(log->parentWidget(), nullptr);

  main()->cmdSetUpLog->click();
  // The same pointer shows that the second click reused the open window.
  EXPECT_EQ(run().setup_log.data(), log);
  EXPECT_EQ(t->windows.open().size(), 3u);  // wizard (closing), main window, log

  // Closed by its close box, a new one opens next time.
  log->close();
  // An object deleted with deleteLater goes away only when its DeferredDelete event is delivered.
  // No event loop runs here, so the test delivers it by hand before expecting the pointer to be
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(run().setup_log, nullptr);
  main()->cmdSetUpLog->click();
  EXPECT_NE(run().setup_log, nullptr);
}

TEST_F(Shell, EnterInTheValueBoxAndBitClicksReachTheBrowser) {
  Start();
  SearchAndFinish();
  main()->SSTab1->setCurrentIndex(1);
  // The address box is read as hex, so "20" becomes register 0x20, while txtDec takes a decimal
  // value.
  main()->txtReadAddr->setText("20");
  main()->txtDec->setText("5");
  t->board->ClearTrace();

  // A key other than Enter does nothing; Enter writes.
  QKeyEvent tab_key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(main()->cmdWrite, &tab_key);
  EXPECT_TRUE(t->RegisterWrites().empty());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(main()->txtDec, &enter);
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x20, 5}}));

  // The cells now show 00000101; clicking bit 3 writes 0x0D.
  t->board->ClearTrace();
  // Bit 3 is worth 8, so the value goes from 5 to 5 + 8 = 13, which is 0x0D.
  QLabel* bit3 = main()->lblBit[3];
  const QPointF at(bit3->width() / 2.0, bit3->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, bit3->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The event goes straight to the label, and a press without a release is enough to trigger the
  // write.
  QCoreApplication::sendEvent(bit3, &press);
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x20, 0x0D}}));
}

TEST_F(Shell, EnterOnTheFocusedButtonPressesItOnce) {
  Start();
  SearchAndFinish();
  qmt::frmMain& w = *main();
  // Focuses the button, clears the trace and sends one key, so the checks that follow count only
  // what that key caused. The assertion inside leaves just the lambda when it fails, not the test.
  const auto enter_on = [&](QPushButton* b, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    b->setFocus();
    // focusWidget gives the focus within the window even if the desktop hasn't made that window
    // active, where hasFocus would be false.
    ASSERT_EQ(b->window()->focusWidget(), b);
    t->board->ClearTrace();
    QTest::keyClick(b, key, modifiers);
  };

  // Read and Write keep their own Enter handling: one read, one write, not one more for a click.
  w.SSTab1->setCurrentIndex(1);
  w.txtReadAddr->setText("20");
  w.txtDec->setText("5");
  enter_on(w.cmdRead, Qt::Key_Return, Qt::NoModifier);
  // If the window's Enter handling and a button click both acted, the register would appear twice
  // in this list.
  EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{0x20});
  enter_on(w.cmdWrite, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x20, 5}}));

  w.SSTab1->setCurrentIndex(2);
  enter_on(w.cmdEasySetup, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(run().monitoring.MonitorOn);

  // In a dialog whose OK is the default, Enter presses the focused Cancel; OK stays the default.
  w.SSTab1->setCurrentIndex(3);
  w.cmdConParam->click();
  QPointer<qmt::frmConfig> config = run().config.data();
  ASSERT_NE(config, nullptr);
  enter_on(config->cmdCancel, Qt::Key_Return, Qt::NoModifier);
  EXPECT_TRUE(Closed(config));
  EXPECT_TRUE(t->RegisterWrites().empty());
  // A closed dialog may be deleted, so the QPointer is tested again before cmdOK is reached
  // through it.
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->cmdOK->isDefault());
}

TEST_F(Shell, LinkHooksOutliveTheMainWindow) {
  Start();
  SearchAndFinish();
  main()->tmrMain->SetEnabled(true);
  run().link.hooks.BeforeCommFailure();
  EXPECT_FALSE(main()->tmrMain->Enabled());

  // From here on the hooks are called without a window. There is no value to compare: a hook still
  // using the deleted window would show up as a crash, and reaching the end is the result.
  delete main();
  run().link.hooks.DisableAutoButtons();
  run().link.hooks.DisableManualButton();
  run().link.hooks.BeforeCommFailure();
  SUCCEED();
}

}  // namespace
