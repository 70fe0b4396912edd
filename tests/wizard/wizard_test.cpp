/*
 * Runs a search wizard against a simulated board and checks both what the windows show and what
 * the board was asked to do. A test calls Start, optionally with changed board options, and then
 * moves through the steps with button clicks, key presses or Search(). The whole search runs
 * inside the click that starts it, so hooks on the user interface and the board are installed
 * after Start and before Search() to act or take samples midway. Firmware downloads are recorded
 * in firmware_loads() and control requests in trace(), so a download never shows up as a trace
 * entry. Time is read from the test clock in t.
 */
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/indicator_lamp.h"
#include "wizard/wizard_driver.h"

namespace {

using testing_support::TestRun;
using wizard_testing::WizardDriver;

// Shared by the two tests whose searches find nothing for different reasons: no valid device id,
// and a failed firmware download.
constexpr const char* kNothingFound =
    "Sorry, no QMT4471/72s were found. Please check all connections and try again";

// Filled by position at the call sites, so the field order is part of the contract: {true, false,
// true, true} means that only Next is disabled.
struct ButtonStates {
  bool back, next, finish, cancel;
};

// Uses EXPECT rather than ASSERT, so one wrong button does not hide the state of the other three.
void ExpectButtons(const qmt::InitForm& w, ButtonStates s) {
  EXPECT_EQ(w.BackCMD->isEnabled(), s.back);
  EXPECT_EQ(w.NextCMD->isEnabled(), s.next);
  EXPECT_EQ(w.FinishCMD->isEnabled(), s.finish);
  EXPECT_EQ(w.CancelCMD->isEnabled(), s.cancel);
}

// Starts from the static board and changes only the id and the address it answers at. The tests
// use id 0x00 for a board on which the search finds no chip.
sim::BoardOptions WithDeviceId(int id, int address = 0x50) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.device_id = id;
  o.device_address = address;
  return o;
}

// A click on the button queued while the program is blocked, as the window system holds it.
void QueueClick(QPushButton* b) {
  // A mouse event carries both widget and global coordinates; the centre keeps the click inside
  // the button whatever its size.
  const QPointF at = QRectF(b->rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The held-buttons argument describes the state after the event, so it is empty for the
    // release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    // postEvent takes ownership and delivers later, from the event loop, so the events must be on
    // the heap. Sending them directly would run the handler at once and not imitate a click
    // waiting in the queue.
    QCoreApplication::postEvent(
        b, new QMouseEvent(type, at, b->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier));
  }
}

using Wizard = WizardDriver;

TEST_F(Wizard, OpensOnWelcomeWithItsTexts) {
  Start();
  EXPECT_EQ(wizard->windowTitle(), "QMT4471/72 Search Wizard");
  EXPECT_EQ(wizard->WizardStep, 1);
  EXPECT_EQ(wizard->ShownPanel(), wizard->WelcomePanel);
  ExpectButtons(*wizard, {false, true, false, true});
  // focusWidget() on the window gives the child that would receive the keys even if the window
  // system has not made the window active.
  EXPECT_EQ(wizard->focusWidget(), wizard->NextCMD);
  EXPECT_EQ(wizard->BackCMD->text(), "< Back");
  EXPECT_EQ(wizard->NextCMD->text(), "Next >");
  EXPECT_EQ(wizard->FinishCMD->text(), "Finish");
  EXPECT_EQ(wizard->CancelCMD->text(), "Cancel");
  EXPECT_EQ(wizard->WelcomeLBL->text(),
            "This QMT4471/72 Search Wizard will find any QMT4471/72s that can be controlled by "
            "this software");
  EXPECT_EQ(wizard->WelcomeInstructionsLBL->text(), "Click 'Next' to start.");
  EXPECT_EQ(wizard->USBSearchDescLBL->text(),
            "Remember to connect the QMT4471/72 evaluation board to the USB port");
  EXPECT_EQ(wizard->PPSearchDescLBL->text(),
            "Remember to connect the QMT4471/72 evaluation board to the printer port");
  EXPECT_EQ(wizard->SMBusSearchDescLBL->text(), "SMBus search option");
  EXPECT_EQ(wizard->SearchMediumInstLBL->text(), "Click 'Next' to search for the QMT4471/72.");
  EXPECT_EQ(wizard->SearchingLBL->text(), "Searching");
  EXPECT_EQ(wizard->SearchingDetailsLBL->text(),
            "Please wait while searching for available QMT4471/72s.");
  EXPECT_EQ(wizard->SearchResultsDescLBL->text(), "Search Results");
  EXPECT_EQ(wizard->SearchResultsLBL->text(), "Please select one of the QMT4471/72s found above.");
  EXPECT_EQ(wizard->SearchInsLBL->text(), "Click 'Next' to Continue");
  // Only the first two entries and the last are pinned here; the addresses a search really polls
  // are checked through Polls() in the search tests.
  EXPECT_EQ(wizard->ProbeAddrs.front(), 0x50);
  EXPECT_EQ(wizard->ProbeAddrs[1], 0x52);
  EXPECT_EQ(wizard->ProbeAddrs.back(), 0xC8);
  EXPECT_TRUE(t->ui.messages.empty());
}

TEST_F(Wizard, MediumStepOffersOnlyUsbAndBackReturnsToWelcome) {
  Start();
  wizard->NextCMD->click();
  EXPECT_EQ(wizard->WizardStep, 2);
  EXPECT_EQ(wizard->ShownPanel(), wizard->SeclectComsMediumPanel);
  EXPECT_TRUE(wizard->SeclectComsMediumPanel->isVisible());
  EXPECT_FALSE(wizard->WelcomePanel->isVisible());
  ExpectButtons(*wizard, {true, true, false, true});
  EXPECT_EQ(wizard->USBCheck->text(), "USB");
  EXPECT_TRUE(wizard->USBCheck->isChecked());
  EXPECT_EQ(wizard->SMBusCheck->text(), "On-Board SMBus");
  EXPECT_FALSE(wizard->SMBusCheck->isEnabled());
  EXPECT_FALSE(wizard->SMBusCheck->isChecked());
  EXPECT_EQ(wizard->PPCheck->text(), "Parallel Printer Port");
  // isHidden() looks at the widget's own state, so this passes only if the option itself was
  // hidden. A child of a merely hidden panel would still report false.
  EXPECT_TRUE(wizard->PPCheck->isHidden());
  EXPECT_TRUE(wizard->PPSearchDescLBL->isHidden());

  wizard->BackCMD->click();
  EXPECT_EQ(wizard->WizardStep, 1);
  EXPECT_EQ(wizard->ShownPanel(), wizard->WelcomePanel);
  ExpectButtons(*wizard, {false, true, false, true});
  EXPECT_EQ(wizard->focusWidget(), wizard->NextCMD);
  // Moving between the first two steps must not touch the board or create the main window; both
  // wait for the search.
  EXPECT_TRUE(t->board->trace().empty());
  EXPECT_EQ(main(), nullptr);
}

// The default board answers 50h with id 0x72, so one poll ends the search. The preselected row is
// what lets Finish be enabled and focused straight away.
TEST_F(Wizard, ChipAnsweringAtTheFirstPollIsListedAndFinishFocused) {
  Start();
  Search();
  EXPECT_EQ(Polls(), std::vector<int32_t>{0x50});
  EXPECT_EQ(wizard->WizardStep, 4);
  EXPECT_EQ(wizard->ShownPanel(), wizard->SearchResultsPanel);
  ExpectButtons(*wizard, {true, false, true, true});
  EXPECT_EQ(wizard->focusWidget(), wizard->FinishCMD);
  ASSERT_EQ(wizard->SearchResultsLIST->count(), 1);
  EXPECT_EQ(wizard->SearchResultsLIST->item(0)->text().toStdString(),
            "An QMT4472 was found at:50h, on the USB port ");
  EXPECT_EQ(wizard->SearchResultsLIST->currentRow(), 0);
  EXPECT_TRUE(wizard->SearchResultsLIST->item(0)->isSelected());
  EXPECT_EQ(wizard->SearchResultsLBL->text(), "Please select one of the QMT4471/72s found above.");
  EXPECT_EQ(wizard->SearchInsLBL->text(), "Click 'Finish' to Continue");
  EXPECT_EQ(run().main.USBDeviceType, "QMT4472");
  EXPECT_EQ(run().link.USBDeviceAddr, 0x50);
  EXPECT_EQ(run().link.Interface, qmt::kUSB);
  EXPECT_EQ(wizard->SearchProgress->value(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The main window is loaded, hidden, and stays so until Finish.
  ASSERT_NE(main(), nullptr);
  EXPECT_TRUE(wizard->MainLoaded);
  EXPECT_TRUE(main()->isHidden());
}

// Covers a late answer at the second address. The first 200 polls go to 50h and four more to 51h,
// so at 204 recorded polls the hook sets the id register to 0x71, and poll 205 is the find that
// stops the search.
TEST_F(Wizard, ChipAnsweringAtTheFifthPollOf51hIsFoundThere) {
  Start(WithDeviceId(0x00, 0x51));
  t->ui.on_process_events = [this] {
    // The chip starts answering 0x71 just before the fifth poll at 0x51.
    if (Polls().size() == 204) board().SetRegister(0x3D, 0x71);
  };
  Search();
  const std::vector<int32_t> polls = Polls();
  ASSERT_EQ(polls.size(), 205u);
  EXPECT_EQ(std::count(polls.begin(), polls.begin() + 200, 0x50), 200);
  EXPECT_EQ(std::count(polls.begin() + 200, polls.end(), 0x51), 5);
  ASSERT_EQ(wizard->SearchResultsLIST->count(), 1);
  EXPECT_EQ(wizard->SearchResultsLIST->item(0)->text().toStdString(),
            "An QMT4471 was found at:51h, on the USB port ");
  EXPECT_EQ(run().link.USBDeviceAddr, 0x51);
  EXPECT_EQ(wizard->focusWidget(), wizard->FinishCMD);
}

// Combines the driver's helpers with a test parameter, the device id that the board reports.
class NoChipAnswers : public WizardDriver, public ::testing::WithParamInterface<int> {};

TEST_P(NoChipAnswers, AfterFourHundredPollsNothingIsFound) {
  Start(WithDeviceId(GetParam()));
  // Sampled in each event pass of the search: one progress value and four button entries per pass.
  // The two flags start true and are and-ed, so a single bad pass leaves them false for good.
  std::vector<double> progress;
  std::vector<bool> buttons_off;
  bool hourglass = true;
  bool searching_shown = true;
  t->ui.on_process_events = [&] {
    progress.push_back(wizard->SearchProgressValue());
    for (QPushButton* b : {wizard->BackCMD, wizard->NextCMD, wizard->FinishCMD, wizard->CancelCMD})
      buttons_off.push_back(!b->isEnabled());
    hourglass = hourglass && QApplication::overrideCursor() != nullptr &&
                QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    searching_shown = searching_shown && wizard->ShownPanel() == wizard->SearchingPanel;
  };
  const double start = t->clock.Now();
  Search();

  const std::vector<int32_t> polls = Polls();
  ASSERT_EQ(polls.size(), 400u);
  EXPECT_EQ(polls.front(), 0x50);
  EXPECT_EQ(polls.back(), 0x51);
  // 200 polls of at least 20 ms and 200 of at least 10 ms, after the load's 0.02 s + 0.2 s.
  const double elapsed = t->clock.Now() - start;
  // The lower bound is 200 x 0.02 + 200 x 0.01 + 0.22 = 6.22 s. The extra 0.41 s allows each of
  // the 400 polls to overrun by about 1 ms.
  EXPECT_GE(elapsed, 6.22);
  EXPECT_LT(elapsed, 6.22 + 0.41);

  // Must be an ASSERT, because the checks below index up to element 399.
  ASSERT_EQ(progress.size(), 400u);
  // Progress grows by 0.2 per poll and stops at the maximum: pass 164 gives 164 x 0.2 = 32.8, pass
  // 165 reaches 33.0, and the remaining 235 passes stay there.
  EXPECT_DOUBLE_EQ(progress[0], 0.2);
  EXPECT_DOUBLE_EQ(progress[163], 32.8);
  EXPECT_DOUBLE_EQ(progress[164], 33.0);
  EXPECT_DOUBLE_EQ(progress[399], 33.0);
  EXPECT_DOUBLE_EQ(wizard->SearchProgressMaximum(), 33.0);
  EXPECT_EQ(wizard->SearchProgress->value(), 0);
  EXPECT_EQ(std::count(buttons_off.begin(), buttons_off.end(), false), 0);
  EXPECT_TRUE(hourglass);
  EXPECT_TRUE(searching_shown);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  EXPECT_EQ(wizard->SearchResultsLIST->count(), 0);
  EXPECT_EQ(wizard->SearchResultsLBL->text(), kNothingFound);
  EXPECT_EQ(wizard->SearchInsLBL->text(), "Click Back to continue...");
  ExpectButtons(*wizard, {true, false, false, true});
  EXPECT_EQ(wizard->focusWidget(), wizard->BackCMD);
  EXPECT_EQ(run().main.USBDeviceType, "");
  // The address is left at the last one polled, so it does not show that a chip was found; the
  // empty device type does.
  EXPECT_EQ(run().link.USBDeviceAddr, 0x51);
}

// 0x70 and 0x73 lie just outside the two accepted ids, 0x71 and 0x72, so a loosened range check
// would fail here.
INSTANTIATE_TEST_SUITE_P(DeviceIds, NoChipAnswers, ::testing::Values(0x00, 0xFF, 0x70, 0x73));

TEST_F(Wizard, NoMediumTickedIsRefusedAndLoadsNothing) {
  Start();
  wizard->NextCMD->click();
  // USB is the only medium the user can tick, since SMBus is disabled and the printer port hidden,
  // so clearing it leaves none selected.
  wizard->USBCheck->setChecked(false);
  wizard->NextCMD->click();
  ASSERT_EQ(t->ui.messages.size(), 1u);
  EXPECT_EQ(t->ui.messages[0].text, "Please select a search medium");
  EXPECT_EQ(t->ui.messages[0].title, "A problem was detected");
  EXPECT_EQ(t->ui.messages[0].icon, platform::MsgIcon::None);
  EXPECT_EQ(t->ui.messages[0].buttons, platform::MsgButtons::Ok);
  EXPECT_EQ(wizard->WizardStep, 2);
  EXPECT_EQ(wizard->ShownPanel(), wizard->SeclectComsMediumPanel);
  ExpectButtons(*wizard, {true, true, false, true});
  EXPECT_EQ(main(), nullptr);
  EXPECT_FALSE(wizard->MainLoaded);
  EXPECT_TRUE(t->board->trace().empty());
  EXPECT_TRUE(t->board->firmware_loads().empty());
}

// The main window still loads and shows the failure as a red shape, but the search makes no
// request and no message box appears.
TEST_F(Wizard, FailedFirmwareDownloadPollsNothingAndNeverAsksForTheBoard) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.firmware_fails = true;
  Start(o);
  Search();
  EXPECT_EQ(t->board->firmware_loads().size(), 1u);
  EXPECT_TRUE(run().link.FirmwareFailed);
  EXPECT_TRUE(t->ui.messages.empty());
  EXPECT_FALSE(main()->Shape1->isHidden());
  EXPECT_EQ(main()->Shape1->FillColor(), QColor(255, 0, 0));
  EXPECT_TRUE(Polls().empty());
  EXPECT_EQ(wizard->SearchResultsLBL->text(), kNothingFound);
  EXPECT_FALSE(wizard->FinishCMD->isEnabled());

  wizard->CancelCMD->click();
  // Closing after a failed download must also skip the board-ready request that the main window
  // otherwise sends on unload.
  EXPECT_TRUE(t->board->trace().empty());
  EXPECT_TRUE(Closed(main()));
  EXPECT_TRUE(Closed(wizard));
  EXPECT_GE(t->ui.end_calls, 1);
}

TEST_F(Wizard, BackThenSecondSearchClearsTheResultAndDownloadsNothingAgain) {
  Start();
  Search();
  qmt::frmMain* first_main = main();
  // Saved now because the trace is cleared before the second search, which must add no board-ready
  // request of its own.
  const size_t ready_requests = BoardReadyRequests();

  wizard->BackCMD->click();
  EXPECT_EQ(wizard->WizardStep, 2);
  EXPECT_EQ(wizard->SearchResultsLIST->count(), 0);
  ExpectButtons(*wizard, {true, true, false, true});

  // The chip stops answering: the second search must not keep the first one's find.
  board().SetRegister(0x3D, 0x00);
  // Without this the poll and board-ready counts below would include the first search.
  t->board->ClearTrace();
  wizard->NextCMD->click();
  EXPECT_EQ(main(), first_main);
  EXPECT_EQ(t->board->firmware_loads().size(), 1u);
  EXPECT_EQ(BoardReadyRequests(), 0u);
  EXPECT_EQ(ready_requests, 1u);
  EXPECT_EQ(Polls().size(), 400u);
  EXPECT_EQ(run().main.USBDeviceType, "");
  EXPECT_EQ(wizard->SearchResultsLIST->count(), 0);
  EXPECT_FALSE(wizard->FinishCMD->isEnabled());

  // And a third one finds it again.
  board().SetRegister(0x3D, 0x72);
  wizard->BackCMD->click();
  wizard->NextCMD->click();
  EXPECT_TRUE(wizard->FinishCMD->isEnabled());
  EXPECT_EQ(wizard->SearchResultsLIST->item(0)->text().toStdString(),
            "An QMT4472 was found at:50h, on the USB port ");
}

TEST_F(Wizard, CancelBeforeAnySearchEndsWithoutAMainWindow) {
  Start();
  wizard->CancelCMD->click();
  EXPECT_TRUE(Closed(wizard));
  EXPECT_EQ(main(), nullptr);
  EXPECT_GE(t->ui.end_calls, 1);
  EXPECT_TRUE(t->board->trace().empty());
}

// With the trace cleared after the search, the single remaining entry can only come from closing:
// Cancel unloads the main window, which makes one board-ready request.
TEST_F(Wizard, CancelAfterASearchClosesTheMainWindowWithItsBoardReadyWait) {
  Start();
  Search();
  t->board->ClearTrace();
  wizard->CancelCMD->click();
  EXPECT_TRUE(Closed(main()));
  EXPECT_TRUE(Closed(wizard));
  EXPECT_FALSE(wizard->MainLoaded);
  EXPECT_EQ(BoardReadyRequests(), 1u);
  EXPECT_EQ(t->board->trace().size(), 1u);
  EXPECT_GE(t->ui.end_calls, 1);
}

// Closing from inside the event pass after the third poll must end the loop before a fourth, and
// still unload the main window and restore the cursor.
TEST_F(Wizard, CloseBoxDuringTheSearchStopsItAtTheNextEventPass) {
  Start(WithDeviceId(0x00));
  t->ui.on_process_events = [this] {
    if (Polls().size() == 3) wizard->close();
  };
  Search();
  EXPECT_EQ(Polls().size(), 3u);
  EXPECT_TRUE(Closed(wizard));
  EXPECT_TRUE(Closed(main()));
  // Board-ready at load and again at the main window's unload.
  EXPECT_EQ(BoardReadyRequests(), 2u);
  EXPECT_EQ(t->board->trace().back().request, 0xDF);
  EXPECT_GE(t->ui.end_calls, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(t->ui.messages.empty());
}

TEST_F(Wizard, CommunicationFailureDuringTheSearchEndsTheProgram) {
  sim::BoardOptions o = WithDeviceId(0x00);
  o.fail_after = 5;  // the board-ready request and four polls, then every request fails
  Start(o);
  Search();
  ASSERT_EQ(t->ui.messages.size(), 1u);
  EXPECT_EQ(t->ui.messages[0].text, "Communication Failure - Check USB connections");
  // The failing request is recorded too: four polls succeed and the fifth fails, after which there
  // is no retry.
  EXPECT_EQ(Polls().size(), 5u);
  EXPECT_TRUE(Closed(wizard));
  EXPECT_TRUE(Closed(main()));
  EXPECT_GE(t->ui.end_calls, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The download blocks the window, so anything not painted before it starts would stay unseen until
// it ends. The test records each forced paint and looks at the last one before the download.
TEST_F(Wizard, SearchingStateIsOnScreenBeforeTheFirmwareDownloadBlocksTheWindow) {
  Start();
  struct Shown {
    bool buttons_off, hourglass, searching_frame;
  };
  std::vector<Shown> paints;
  t->ui.on_paint_now = [&] {
    bool off = true;
    for (QPushButton* b : {wizard->BackCMD, wizard->NextCMD, wizard->FinishCMD, wizard->CancelCMD})
      off = off && !b->isEnabled();
    const QCursor* cursor = QApplication::overrideCursor();
    paints.push_back({off, cursor != nullptr && cursor->shape() == Qt::WaitCursor,
                      wizard->isVisible() && wizard->ShownPanel() == wizard->SearchingPanel &&
                          wizard->SearchProgress->value() == 0});
  };
  // Empty until the first download call, which keeps "no download happened" apart from "no paint
  // came before it".
  std::optional<size_t> paints_before_download;
  board().on_call = [&](uint16_t request) {
    if (request == 0 && !paints_before_download) paints_before_download = paints.size();
  };
  Search();
  ASSERT_TRUE(paints_before_download.has_value());
  ASSERT_GE(*paints_before_download, 1u);
  // The ASSERT above guarantees at least one paint; with zero, this unsigned subtraction would
  // wrap around.
  const Shown& shown = paints[*paints_before_download - 1];
  EXPECT_TRUE(shown.buttons_off);
  EXPECT_TRUE(shown.hourglass);
  EXPECT_TRUE(shown.searching_frame);
}

// Clicks made during a blocking call wait in the queue. They must be delivered while the buttons
// are still disabled, which drops them; if the buttons were enabled first, the stale Cancel would
// close the wizard.
TEST_F(Wizard, ClicksOnDisabledButtonsWhileTheWindowIsBlockedAreNotActedOnLater) {
  struct Case {
    const char* wait;
    bool firmware_fails;
    uint16_t request;  // the call during which the user clicks; 0 is the download
  };
  for (const Case& c : {Case{"failing firmware download", true, 0}, Case{"board-ready wait", false, 0xDF}}) {
    SCOPED_TRACE(c.wait);
    sim::BoardOptions o = TestRun::StaticBoard();
    o.firmware_fails = c.firmware_fails;
    Start(o);
    bool clicked = false;
    board().on_call = [&](uint16_t request) {
      // Queues the clicks once per case, during the first matching call only.
      if (request != c.request || clicked) return;
      clicked = true;
      QueueClick(wizard->CancelCMD);
      QueueClick(wizard->BackCMD);
    };
    Search();
    // Delivers whatever is still queued, so a click that outlived the search would take effect
    // before the checks instead of going unnoticed.
    QCoreApplication::processEvents();
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(Closed(wizard));
    EXPECT_EQ(wizard->WizardStep, 4);
    EXPECT_EQ(t->ui.end_calls, 0);
  }
}

TEST_F(Wizard, EnterAndKeypadEnterPressTheFocusedNextAndFinish) {
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                            {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& [key, modifiers] : keys) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "keypad Enter");
    Start();
    // The init-captures copy the structured bindings, which a C++17 lambda cannot capture by name.
    // The focused widget is looked up at each press, so the same lambda reaches Next twice and
    // then Finish.
    const auto press = [&, key = key, modifiers = modifiers] {
      QTest::keyClick(wizard->focusWidget(), key, modifiers);
    };
    ASSERT_EQ(wizard->focusWidget(), wizard->NextCMD);
    press();
    EXPECT_EQ(wizard->WizardStep, 2);
    ASSERT_EQ(wizard->focusWidget(), wizard->NextCMD);
    press();
    // Already the results step, because the key press returns only after the whole search has run.
    EXPECT_EQ(wizard->WizardStep, 4);
    ASSERT_EQ(wizard->focusWidget(), wizard->FinishCMD);
    press();
    ASSERT_NE(main(), nullptr);
    EXPECT_TRUE(main()->isVisible());
    EXPECT_EQ(main()->windowTitle(), "QMT4472 Evaluation Software");
    EXPECT_TRUE(Closed(wizard));
  }
}

// Pins the exact traffic of a successful search. The download is checked through firmware_loads(),
// so the trace holds just two entries: the board-ready request 0xDF, then one 0xDE read of the id
// register 0x3D.
TEST_F(Wizard, SearchTraceHasFirmwareThenBoardReadyThenDeviceIdReads) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.require_firmware = true;
  Start(o);
  Search();
  ASSERT_EQ(t->board->firmware_loads().size(), 1u);
  EXPECT_EQ(t->board->firmware_loads()[0], std::string(QMT_BIN_DIR) + "/QMT4472FW_v3.Hex");
  EXPECT_EQ(main()->Shape1->FillColor(), QColor(0, 255, 0));
  const std::vector<sim::Request>& trace = t->board->trace();
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].request, 0xDF);
  EXPECT_EQ(trace[1].request, 0xDE);
  EXPECT_EQ(trace[1].index, 0x3D);
}

}  // namespace
