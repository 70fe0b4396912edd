/*
 * Runs the search wizard to its Finish button on a simulated board and checks what the main window
 * and the run's shared state hold afterwards. A test starts the wizard, searches, puts registers
 * or run state in place where the case needs them, and then clicks Finish, since the hand-over
 * reads the chip at that click. Results are checked in the run's fields, the widgets and the
 * board's request trace. Two tests cover a hand-over that ends the program instead.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <vector>

#include "wizard/wizard_driver.h"

namespace {

using testing_support::TestRun;
using wizard_testing::WizardDriver;

using HandOver = WizardDriver;

TEST_F(HandOver, FinishOnAQMT4471At51hNamesTheChipEverywhere) {
  sim::BoardOptions o = TestRun::StaticBoard("QMT4471");
  // 51h differs from the 50h the default board answers at, so a hand-over that assumed the default
  // address would fail the USBDeviceAddr check below.
  o.device_address = 0x51;
  Start(o);
  Search();
  // Configuration2 bit 3 clear: the QMT4471 still has one 8-point table.
  board().SetRegister(2, 0x00);
  wizard->FinishCMD->click();

  EXPECT_EQ(run().link.DeviceType, "QMT4471");
  EXPECT_EQ(run().link.Interface, qmt::kUSB);
  EXPECT_EQ(run().link.USBDeviceAddr, 0x51);
  EXPECT_TRUE(run().link.LUT8Point);
  ASSERT_NE(main(), nullptr);
  EXPECT_EQ(main()->windowTitle(), "QMT4471 Evaluation Software");
  EXPECT_EQ(main()->lblTitle->text(), "QMT4471");
  EXPECT_EQ(main()->lblVersion->text(), "1.1.0");
  EXPECT_TRUE(main()->isVisible());
  EXPECT_EQ(main()->SSTab1->currentIndex(), 0);
  EXPECT_TRUE(wizard->Finished);
  EXPECT_TRUE(Closed(wizard));
  // Only the wizard closed: the program goes on.
  EXPECT_EQ(t->ui.end_calls, 0);
  EXPECT_FALSE(main()->isHidden());
}

TEST_F(HandOver, QMT4472FollowsConfiguration2ForItsTable) {
  // The same cleared bit 3 that still means an 8-point table on the QMT4471 means none here: 0x08
  // gives true, 0x00 gives false. Start makes a new wizard for each value.
  for (const auto& [config2, lut8] : {std::pair{0x08, true}, std::pair{0x00, false}}) {
    Start();
    Search();
    board().SetRegister(2, static_cast<uint8_t>(config2));
    wizard->FinishCMD->click();
    EXPECT_EQ(run().link.LUT8Point, lut8) << config2;
  }
}

struct FanButtons {
  uint8_t config1;
  bool manual, automatic;
};

class HandOverFanButtons : public WizardDriver, public ::testing::WithParamInterface<FanButtons> {};

TEST_P(HandOverFanButtons, Configuration1Bit7DecidesTheStartingState) {
  Start();
  Search();
  board().SetRegister(1, GetParam().config1);
  wizard->FinishCMD->click();
  EXPECT_EQ(main()->cmdManual->isEnabled(), GetParam().manual);
  EXPECT_EQ(main()->cmdAuto->isEnabled(), GetParam().automatic);
  EXPECT_EQ(main()->cmdSetLookups->isEnabled(), GetParam().automatic);
}

// The values pair bit 7 with different lower bits. 0x7F has the other seven set and still starts
// in manual, so a test for a non-zero register would not pass.
INSTANTIATE_TEST_SUITE_P(Bit7, HandOverFanButtons,
                         ::testing::Values(FanButtons{0x80, false, true},
                                           FanButtons{0x81, false, true},
                                           FanButtons{0x00, true, false},
                                           FanButtons{0x7F, true, false}));

TEST_F(HandOver, ReadsConfigurationRegistersThenTheFirstCatalogueEntryAndWritesNothing) {
  Start();
  Search();
  // Drops the requests made by the search, so that the exact lists below hold the hand-over's
  // alone.
  t->board->ClearTrace();
  wizard->FinishCMD->click();
  const int32_t first = run().regs.RegMap[0].Address;
  EXPECT_EQ(t->RegisterReads(), (std::vector<int32_t>{1, 2, 3, first}));
  EXPECT_TRUE(t->RegisterWrites().empty());
  // Four requests in total for four register reads: no poll or other kind of request is mixed in.
  // The value of each carries the device address.
  EXPECT_EQ(t->board->trace().size(), 4u);
  for (const sim::Request& r : t->board->trace()) EXPECT_EQ(r.value, 0x50);
}

TEST_F(HandOver, StartValuesOfEverySetting) {
  Start();
  Search();
  // Values that InitSettings must replace, and one it must leave alone.
  run().monitoring.MonitorOn = run().monitoring.GraphOn = true;
  run().monitoring.LimitMonitorOn = run().monitoring.BargraphOn = true;
  run().monitoring.BigGraphOn = run().monitoring.MonitorInRW = true;
  run().dialogs.ManualOpen = true;
  // The last values differ, 1 and 0, so the Rising checks below see both left alone rather than
  // set to one constant.
  run().link.Heaters[0] = {55, 1, 1, 2, 3, 4, 1, 1};
  run().link.Heaters[1] = {66, 1, 1, 2, 3, 4, 1, 0};
  wizard->FinishCMD->click();

  const qmt::MonitoringState& m = run().monitoring;
  EXPECT_EQ(m.TimerInterval, 30);
  EXPECT_EQ(run().link.SMBusDelay, 20.0f);
  EXPECT_TRUE(run().link.SMBusDelayOn);
  EXPECT_EQ(m.LogInterval, 100);
  EXPECT_EQ(run().dialogs.RPMRange, 8000.0f);
  EXPECT_FALSE(m.MonitorOn);
  EXPECT_FALSE(m.GraphOn);
  EXPECT_FALSE(m.LimitMonitorOn);
  EXPECT_FALSE(m.BargraphOn);
  EXPECT_FALSE(m.BigGraphOn);
  EXPECT_FALSE(m.MonitorInRW);
  EXPECT_FALSE(run().dialogs.ManualOpen);
  EXPECT_EQ(m.NumLogs, 10000);
  EXPECT_EQ(m.GraphType, 1);
  EXPECT_EQ(run().main.CurrentReg, 0);
  EXPECT_FALSE(m.Logging);
  for (size_t i = 0; i < 2; ++i) {
    const qmt::HeaterRamp& h = run().link.Heaters[i];
    EXPECT_EQ(h.PWM, 0);
    EXPECT_EQ(h.SWControl, 0);
    EXPECT_EQ(h.From, 20);
    EXPECT_EQ(h.To, 80);
    EXPECT_EQ(h.Increment, 2);
    EXPECT_EQ(h.Interval, 500);
    EXPECT_EQ(h.StartPending, 0);
  }
  // Rising is the heater dialog's to set.
  EXPECT_EQ(run().link.Heaters[0].Rising, 1);
  EXPECT_EQ(run().link.Heaters[1].Rising, 0);

  // The timer is on, still at its 50 ms until the first tick.
  EXPECT_TRUE(main()->tmrMain->Enabled());
  EXPECT_EQ(main()->tmrMain->Interval(), 50);

  // The catalogue, the tree with its first node open, catalogue entry 0 on show.
  EXPECT_EQ(run().regs.RegMap[0].Name, qmt::CatalogueFor("QMT4472")[0].Name);
  ASSERT_GT(main()->TreeView1->topLevelItemCount(), 0);
  EXPECT_TRUE(main()->TreeView1->topLevelItem(0)->isExpanded());
  EXPECT_EQ(main()->lblRegDescription->text().toStdString(), run().regs.RegMap[0].Description);
}

TEST_F(HandOver, ALineNamingNoModelEndsTheProgramAtOnce) {
  Start();
  Search();
  // The hand-over takes the model from the text of the result line. Address and port stay readable
  // here, so the unknown chip name alone ends the program, before a single request is sent.
  wizard->SearchResultsLIST->item(0)->setText("An unknown chip was found at:50h, on the USB port ");
  t->board->ClearTrace();
  wizard->FinishCMD->click();
  EXPECT_EQ(t->ui.end_calls, 1);
  EXPECT_TRUE(t->board->trace().empty());
  EXPECT_TRUE(main()->isHidden());
  EXPECT_FALSE(wizard->Finished);
  EXPECT_EQ(run().link.Interface, qmt::kUSB);
  EXPECT_EQ(run().link.DeviceType, "");
}

TEST_F(HandOver, CommunicationFailureDuringTheHandOverEndsTheProgram) {
  sim::BoardOptions o = TestRun::StaticBoard();
  o.fail_after = 3;  // board-ready, one poll, Configuration1; then Configuration2 fails
  Start(o);
  Search();
  wizard->FinishCMD->click();
  ASSERT_EQ(t->ui.messages.size(), 1u);
  EXPECT_EQ(t->ui.messages[0].text, "Communication Failure - Check USB connections");
  // Both windows close on this path, whereas a successful Finish closes the wizard and leaves the
  // main window open.
  EXPECT_TRUE(Closed(main()));
  EXPECT_TRUE(Closed(wizard));
  EXPECT_GE(t->ui.end_calls, 1);
  // Nothing after the failing read: no catalogue entry read, the tree not built.
  EXPECT_EQ(main()->TreeView1->topLevelItemCount(), 0);
  EXPECT_FALSE(main()->tmrMain->Enabled());
}

}  // namespace
