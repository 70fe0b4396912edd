/*
 * Drives the Options dialog through its controls and checks what it loads from, and stores into,
 * the monitoring and link settings of a test run. A dialog reads the settings when it is opened,
 * Apply and OK write its controls back, and Cancel or the close box drops them. The settings a
 * test wants loaded must therefore be in place before the dialog is created. A closed dialog is
 * deleted later by a posted event, so tests flush those events before they look for its absence or
 * open a new one. The last tests go through the main window's own buttons instead of creating the
 * dialog themselves.
 */
#include "monitoring/frmGraphOptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/frmMain.h"
#include "main_window/start_up.h"
#include "monitoring/frmBigGraph.h"
#include "monitoring/monitor_fixture.h"
#include "support/test_run.h"

namespace {

using testing_support::TestRun;

// Holds a run with no main window and with known settings, so each test can tell a stored value
// from an untouched one.
struct OptionsFixture : ::testing::Test {
  TestRun t;

  OptionsFixture() {
    // The start values of the hand-over.
    qmt::MonitoringState& m = t.run->monitoring;
    // The expectations below lean on these numbers: an interval of 30, graph type 1, and a delay
    // of 20 that is switched on. Change one here and the tests of loading, refusing and cancelling
    // must change too.
    m.TimerInterval = 30;
    m.GraphType = 1;
    t.run->link.SMBusDelay = 20;
    t.run->link.SMBusDelayOn = true;
    t.run->link.DeviceType = "QMT4472";
  }

  // Returns the dialog already open, or creates one if the pointer in the run is null. Loops that
  // only press Apply thus keep working on the same dialog, and settings changed between two rounds
  // are not loaded into it.
  qmt::frmGraphOptions* Open() {
    if (!t.run->graph_options) t.run->graph_options = new qmt::frmGraphOptions(*t.run);
    t.run->graph_options->show();
    return t.run->graph_options;
  }
  // Deferred deletes wait for an event loop, and none runs here. Sending them by type destroys a
  // closed dialog at once, which clears the run's guarded pointer; without this, Open() would hand
  // back the closed dialog.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Lists the seven tick boxes so that tests can loop over them. With the fixture's settings
  // chkSMBusDelay is the only one that loads ticked, which is why the loops treat it as the
  // exception.
  static std::vector<QCheckBox*> Boxes(qmt::frmGraphOptions* d) {
    return {d->chkEnMonitor, d->chkEnGraph,    d->chkEnBargraph, d->chkLimitMonitor,
            d->chkMonInRW,   d->chkSMBusDelay, d->chkBigGraph};
  }
};

TEST_F(OptionsFixture, ControlsCarryTheirCaptions) {
  qmt::frmGraphOptions* d = Open();
  EXPECT_EQ(d->windowTitle(), "Options");
  EXPECT_EQ(d->Frame1->title(), "Enable Events");
  EXPECT_EQ(d->Frame2->title(), "Graph Options");
  EXPECT_EQ(d->Frame3->title(), "Timing");
  EXPECT_EQ(d->Frame4->title(), "SMBus Delay");
  EXPECT_EQ(d->chkEnMonitor->text(), "Enable Monitoring");
  EXPECT_EQ(d->chkEnGraph->text(), "Enable Graphing");
  EXPECT_EQ(d->chkEnBargraph->text(), "Enable Bargraph");
  EXPECT_EQ(d->chkLimitMonitor->text(), "Enable Limit Monitor");
  EXPECT_EQ(d->chkMonInRW->text(), "Enable Monitoring in Read/Write tab");
  EXPECT_EQ(d->optGraphType[0]->text(), "Graph Temperature only");
  EXPECT_EQ(d->optGraphType[1]->text(), "Graph Fan Speed only");
  EXPECT_EQ(d->optGraphType[2]->text(), "Graph Temperature and Fan Speed");
  EXPECT_EQ(d->chkBigGraph->text(), "Full-screen Graph");
  EXPECT_EQ(d->Label2->text(), "Monitoring Interval (ms)");
  EXPECT_EQ(d->chkSMBusDelay->text(), "Enable SMBus Delay");
  EXPECT_EQ(d->Label1->text(), "Delay (ms)");
  EXPECT_EQ(d->cmdOK->text(), "OK");
  EXPECT_EQ(d->cmdCancel->text(), "Cancel");
  EXPECT_EQ(d->cmdApply->text(), "Apply");
}

TEST_F(OptionsFixture, LoadShowsTheStartValues) {
  qmt::frmGraphOptions* d = Open();
  EXPECT_EQ(d->txtInterval->text(), "30");
  EXPECT_EQ(d->txtSMBusDelay->text(), "20");
  for (QCheckBox* box : Boxes(d)) {
    SCOPED_TRACE(box->text().toStdString());
    EXPECT_EQ(box->checkState(), box == d->chkSMBusDelay ? Qt::Checked : Qt::Unchecked);
  }
  EXPECT_FALSE(d->optGraphType[0]->isChecked());
  EXPECT_FALSE(d->optGraphType[1]->isChecked());
  // Graph type 1 selects the last button, since index and type add up to 3.
  EXPECT_TRUE(d->optGraphType[2]->isChecked());
}

// Turns each setting away from its start value before the dialog opens: the six flags go on, the
// delay flag goes off. A box that ignored its setting would show the wrong state here.
TEST_F(OptionsFixture, LoadShowsEverySetting) {
  qmt::MonitoringState& m = t.run->monitoring;
  m.MonitorOn = m.GraphOn = m.BargraphOn = m.LimitMonitorOn = m.BigGraphOn = m.MonitorInRW = true;
  t.run->link.SMBusDelayOn = false;
  t.run->link.SMBusDelay = 0.5f;
  m.TimerInterval = 250;
  m.GraphType = 3;
  qmt::frmGraphOptions* d = Open();
  EXPECT_EQ(d->txtInterval->text(), "250");
  // A fraction below one is shown without its leading zero, so 0.5 reads ".5".
  EXPECT_EQ(d->txtSMBusDelay->text(), ".5");
  for (QCheckBox* box : Boxes(d)) {
    SCOPED_TRACE(box->text().toStdString());
    EXPECT_EQ(box->checkState(), box == d->chkSMBusDelay ? Qt::Unchecked : Qt::Checked);
  }
  EXPECT_TRUE(d->optGraphType[0]->isChecked());
  EXPECT_FALSE(d->optGraphType[2]->isChecked());
}

// Button index and stored type add up to 3: button 0 stores 3, button 1 stores 2, button 2 stores
// 1. Each pair is checked in both directions, by storing it with OK and by loading it into a new
// dialog.
TEST_F(OptionsFixture, OptionButtonsRunOppositeToGraphType) {
  struct Case {
    int index;
    int16_t graph_type;
  };
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.index);
    qmt::frmGraphOptions* d = Open();
    d->optGraphType[static_cast<size_t>(c.index)]->setChecked(true);
    d->cmdOK_Click();
    // The old dialog has to be gone before the next Open(), or the check below would see the
    // button set by hand and not one loaded from GraphType.
    Flush();
    EXPECT_EQ(t.run->monitoring.GraphType, c.graph_type);
    d = Open();
    EXPECT_TRUE(d->optGraphType[static_cast<size_t>(c.index)]->isChecked());
  }
}

// Type 7 matches none of the three buttons, so all load unselected. Apply must then leave the type
// alone instead of storing some default.
TEST_F(OptionsFixture, NoOptionSelectedKeepsGraphType) {
  t.run->monitoring.GraphType = 7;
  qmt::frmGraphOptions* d = Open();
  for (QRadioButton* opt : d->optGraphType) EXPECT_FALSE(opt->isChecked());
  d->cmdApply_Click();
  EXPECT_EQ(t.run->monitoring.GraphType, 7);
}

TEST_F(OptionsFixture, IntervalTextToTimerInterval) {
  struct Case {
    const char* text;
    int16_t stored;
  };
  // Halves round to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. A leading number
  // counts and the text after it is dropped, as in "250 ms"; leading spaces and exponents are
  // accepted. 32767 is the largest value the 16-bit setting can hold.
  const Case cases[] = {{"12.5", 12}, {"13.5", 14}, {"250 ms", 250}, {" 1", 1},
                        {"32767", 32767}, {"1E3", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same dialog serves all rounds. Resetting the setting shows that the value checked below
    // was stored in this round.
    t.run->monitoring.TimerInterval = 30;
    qmt::frmGraphOptions* d = Open();
    d->txtInterval->setText(c.text);
    d->cmdApply_Click();
    EXPECT_EQ(t.run->monitoring.TimerInterval, c.stored);
  }
  EXPECT_TRUE(t.ui.messages.empty());
}

// A period the main timer cannot run with is refused with a message; the rest of Apply goes on.
TEST_F(OptionsFixture, RefusedIntervalKeepsTheOldValue) {
  // The range is checked on the rounded number: "0.4" becomes 0 and is refused, and "32768" is one
  // above the limit. Text without a number is refused as well, and so is an empty box.
  for (const char* text : {"0", "-5", "40000", "abc", "0.4", "32768", ""}) {
    SCOPED_TRACE(text);
    // Clearing the messages makes the count of one below hold for each text on its own.
    t.ui.messages.clear();
    // The graph box stays ticked after the first round, so the setting is put back to false to
    // prove that this round's Apply went on past the refusal.
    t.run->monitoring.GraphOn = false;
    qmt::frmGraphOptions* d = Open();
    d->txtInterval->setText(text);
    d->chkEnGraph->setChecked(true);
    d->cmdApply_Click();
    EXPECT_EQ(t.run->monitoring.TimerInterval, 30);
    // The box is put back to the interval still in force, so the dialog doesn't go on showing the
    // refused text.
    EXPECT_EQ(d->txtInterval->text(), "30");
    EXPECT_TRUE(t.run->monitoring.GraphOn);
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].text,
              "The monitoring interval must be a whole number of milliseconds from 1 to 32767. "
              "It stays at 30 ms.");
    EXPECT_EQ(t.ui.messages[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(t.ui.messages[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(t.ui.messages[0].title, "Options");
  }
}

TEST_F(OptionsFixture, DelayTextToSMBusDelay) {
  struct Case {
    const char* text;
    float stored;
  };
  // Unlike the interval, a delay keeps its fraction and bad text does not bring back the old
  // value: negative numbers and text without a number store 0. A number too large for a float,
  // such as 1E300, is cut to the largest float.
  const Case cases[] = {{"0.5", 0.5f}, {"-3", 0}, {"abc", 0}, {"12.25 ms", 12.25f},
                        {"1E300", std::numeric_limits<float>::max()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    qmt::frmGraphOptions* d = Open();
    d->txtSMBusDelay->setText(c.text);
    d->cmdApply_Click();
    EXPECT_EQ(t.run->link.SMBusDelay, c.stored);
  }
}

TEST_F(OptionsFixture, ApplyStoresEveryBoxIntoItsSetting) {
  qmt::frmGraphOptions* d = Open();
  // Each box is set to the opposite of its start state, so each flag has to change for the test to
  // pass.
  for (QCheckBox* box : Boxes(d)) box->setCheckState(box == d->chkSMBusDelay ? Qt::Unchecked : Qt::Checked);
  d->cmdApply_Click();
  const qmt::MonitoringState& m = t.run->monitoring;
  EXPECT_TRUE(m.MonitorOn);
  EXPECT_TRUE(m.GraphOn);
  EXPECT_TRUE(m.BargraphOn);
  EXPECT_TRUE(m.LimitMonitorOn);
  EXPECT_TRUE(m.BigGraphOn);
  EXPECT_TRUE(m.MonitorInRW);
  EXPECT_FALSE(t.run->link.SMBusDelayOn);
  EXPECT_TRUE(d->isVisible());  // Apply leaves the dialog open
}

// QCheckBox::isChecked() is true for a partially checked box, so Apply has to compare the check
// state with Qt::Checked to get false here.
TEST_F(OptionsFixture, GreyedBoxesCountAsFalse) {
  qmt::MonitoringState& m = t.run->monitoring;
  // These flags start true so that the false values below can only come from Apply.
  m.MonitorOn = m.GraphOn = m.BargraphOn = m.LimitMonitorOn = m.MonitorInRW = true;
  qmt::frmGraphOptions* d = Open();
  for (QCheckBox* box : Boxes(d)) {
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
  }
  d->cmdApply_Click();
  EXPECT_FALSE(m.MonitorOn);
  EXPECT_FALSE(m.GraphOn);
  EXPECT_FALSE(m.BargraphOn);
  EXPECT_FALSE(m.LimitMonitorOn);
  EXPECT_FALSE(m.BigGraphOn);
  EXPECT_FALSE(m.MonitorInRW);
  EXPECT_FALSE(t.run->link.SMBusDelayOn);
  EXPECT_TRUE(t.run->big_graph.isNull());
}

// Changes every control, then leaves by the given way.
struct Leave {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything; the dialog comes
  // in as the argument.
  void (*leave)(qmt::frmGraphOptions*);
};

TEST_F(OptionsFixture, CancelAndTheCloseBoxStoreNothing) {
  const Leave ways[] = {
      {"Cancel", [](qmt::frmGraphOptions* d) { d->cmdCancel_Click(); }},
      {"close box", [](qmt::frmGraphOptions* d) { d->close(); }},
      {"Cancel button", [](qmt::frmGraphOptions* d) { d->cmdCancel->click(); }},
  };
  for (const Leave& way : ways) {
    SCOPED_TRACE(way.name);
    qmt::frmGraphOptions* d = Open();
    // Flips each box from its loaded state, the big graph box included, so a stray store would
    // show in the flags or as an open graph window.
    for (QCheckBox* box : Boxes(d)) box->setChecked(!box->isChecked());
    d->optGraphType[0]->setChecked(true);
    d->txtInterval->setText("100");
    d->txtSMBusDelay->setText("5");
    way.leave(d);
    // Each round needs a fresh dialog loaded from the unchanged settings; a leftover one would
    // have its boxes flipped back to their start states.
    Flush();
    EXPECT_TRUE(t.run->graph_options.isNull());
    const qmt::MonitoringState& m = t.run->monitoring;
    EXPECT_FALSE(m.MonitorOn || m.GraphOn || m.BargraphOn || m.LimitMonitorOn || m.BigGraphOn || m.MonitorInRW);
    EXPECT_TRUE(t.run->link.SMBusDelayOn);
    EXPECT_EQ(m.GraphType, 1);
    EXPECT_EQ(m.TimerInterval, 30);
    EXPECT_EQ(t.run->link.SMBusDelay, 20);
    EXPECT_TRUE(t.run->big_graph.isNull());
  }
}

// Changes one control of each kind and presses the real button: button 1 stores graph type 2, and
// both numbers are taken from their text boxes.
TEST_F(OptionsFixture, OkStoresAndCloses) {
  qmt::frmGraphOptions* d = Open();
  d->chkEnMonitor->setChecked(true);
  d->optGraphType[1]->setChecked(true);
  d->txtInterval->setText("100");
  d->txtSMBusDelay->setText("5");
  d->cmdOK->click();
  Flush();
  EXPECT_TRUE(t.run->graph_options.isNull());
  EXPECT_TRUE(t.run->monitoring.MonitorOn);
  EXPECT_EQ(t.run->monitoring.GraphType, 2);
  EXPECT_EQ(t.run->monitoring.TimerInterval, 100);
  EXPECT_EQ(t.run->link.SMBusDelay, 5);
}

TEST_F(OptionsFixture, FullScreenGraphOpensOneWindowAndUntickingLeavesItOpen) {
  qmt::frmGraphOptions* d = Open();
  d->chkBigGraph->setChecked(true);
  d->cmdApply_Click();
  ASSERT_FALSE(t.run->big_graph.isNull());
  qmt::frmBigGraph* first = t.run->big_graph;
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(t.run->monitoring.BigGraphOn);

  // The box is still ticked, so a second Apply must find the open window and not create another.
  d->cmdApply_Click();
  EXPECT_EQ(t.run->big_graph.data(), first);

  // Unticking clears only the flag. The window stays open, and the flag is what the strip-chart
  // update goes by when it decides whether to feed it.
  d->chkBigGraph->setChecked(false);
  d->cmdApply_Click();
  EXPECT_EQ(t.run->big_graph.data(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(t.run->monitoring.BigGraphOn);
}

// Right after the hand-over's start values, through the main window's button.
TEST(OptionsButton, ShowsTheStartValues) {
  monitoring_test::MonitorRun m;
  // The settings must be filled in before the click, because the dialog loads them as it opens.
  qmt::InitSettings(*m.t.run);
  m.w->cmdGraphOptions->click();
  qmt::frmGraphOptions* d = m.t.run->graph_options;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->txtInterval->text(), "30");
  EXPECT_EQ(d->txtSMBusDelay->text(), "20");
  for (QCheckBox* box : {d->chkEnMonitor, d->chkEnGraph, d->chkEnBargraph, d->chkLimitMonitor,
                         d->chkMonInRW, d->chkBigGraph})
    EXPECT_EQ(box->checkState(), Qt::Unchecked) << box->text().toStdString();
  EXPECT_EQ(d->chkSMBusDelay->checkState(), Qt::Checked);
  EXPECT_TRUE(d->optGraphType[2]->isChecked());
  EXPECT_FALSE(d->optGraphType[0]->isChecked() || d->optGraphType[1]->isChecked());
}

// An open dialog keeps what it loaded: Easy Setup behind it is undone by its Apply, and only a
// new load shows Easy Setup's states.
TEST(OptionsButton, EasySetupBehindTheOpenDialogIsWrittenBackByItsApply) {
  monitoring_test::MonitorRun m;
  qmt::InitSettings(*m.t.run);
  m.w->cmdGraphOptions->click();
  qmt::frmGraphOptions* d = m.t.run->graph_options;
  ASSERT_NE(d, nullptr);
  m.w->cmdEasySetup->click();
  qmt::MonitoringState& s = m.mon();
  // Makes sure Easy Setup really switched the four flags on; otherwise the false values after
  // Apply would prove nothing.
  ASSERT_TRUE(s.MonitorOn && s.GraphOn && s.LimitMonitorOn && s.BargraphOn);
  for (QCheckBox* box : {d->chkEnMonitor, d->chkEnGraph, d->chkLimitMonitor, d->chkEnBargraph})
    EXPECT_EQ(box->checkState(), Qt::Unchecked) << "the open dialog keeps what it loaded";

  d->cmdApply->click();
  EXPECT_FALSE(s.MonitorOn || s.GraphOn || s.LimitMonitorOn || s.BargraphOn);

  d->cmdCancel->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Apply has just switched the four flags off, so Easy Setup is pressed again before the new
  // dialog loads them.
  m.w->cmdEasySetup->click();
  m.w->cmdGraphOptions->click();
  d = m.t.run->graph_options;
  ASSERT_NE(d, nullptr);
  for (QCheckBox* box : {d->chkEnMonitor, d->chkEnGraph, d->chkLimitMonitor, d->chkEnBargraph})
    EXPECT_EQ(box->checkState(), Qt::Checked) << "a new load shows Easy Setup's states";
}

// The main window's Options button opens the dialog once; pressing it again only brings the
// open dialog forward without loading it again.
TEST(OptionsButton, OpensOneDialogAndDoesNotReloadIt) {
  monitoring_test::MonitorRun m;
  m.mon().TimerInterval = 30;
  m.w->cmdGraphOptions->click();
  qmt::frmGraphOptions* first = m.t.run->graph_options;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->txtInterval->text(), "30");

  // A value that differs from the loaded 30 tells a reload from a mere raise: the text must still
  // read 30 now, and 99 once a new dialog is opened.
  m.mon().TimerInterval = 99;
  m.w->cmdGraphOptions->click();
  EXPECT_EQ(m.t.run->graph_options.data(), first);
  EXPECT_EQ(first->txtInterval->text(), "30");

  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m.w->cmdGraphOptions->click();
  ASSERT_FALSE(m.t.run->graph_options.isNull());
  EXPECT_EQ(m.t.run->graph_options->txtInterval->text(), "99");
}

}  // namespace
