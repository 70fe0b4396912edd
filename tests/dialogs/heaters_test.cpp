/*
 * Runs the heater dialog and the timer-driven heater sweep against a simulated board, from the
 * text typed into the boxes to the 0xDB requests that come out. Each test builds its own
 * HeaterRun, types settings, applies them, then moves the clock and fires the timer by hand.
 * Results are read mainly from the board's trace, which has to be cleared before the action under
 * test because opening the dialog already makes a request. In a 0xDB request 255 means that heater
 * is left as it is, so a step of heater 1 alone shows as (20, 255). Dialog and sweep share the
 * ramp settings in the run's link, and these outlive the dialog.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/frmHeaters.h"
#include "dialogs/heater_sweep.h"
#include "monitoring/monitor_fixture.h"
#include "platform/ui/up_down.h"

namespace {

// One heater request as (heater 1 value, heater 2 value).
using Set = std::pair<int, int>;
using Sets = std::vector<Set>;

// The main window with its timer on, the heater dialog opened from its button, and the board's
// heater requests watched.
struct HeaterRun : monitoring_test::MonitorRun {
  HeaterRun() {
    mon().TimerInterval = 30;
    // The tests fire each tick themselves, so they need the manual timer behind the window's
    // general timer pointer. The cast gives null for any other kind of timer.
    timer = dynamic_cast<platform::ManualTimer*>(w->tmrMain.get());
    timer->SetEnabled(true);
    qmt::HeaterRamp start;
    start.From = 20;
    start.To = 80;
    start.Increment = 2;
    start.Interval = 500;
    // Both heaters get the same ramp, so tests that skip the dialog still start from known
    // numbers: 20 to 80 in steps of 2 every 500 ms. The flags that start a sweep are not set here.
    t.run->link.Heaters = {start, start};
  }

  // Goes through the button's handler, so a second call while the dialog is open returns the same
  // object.
  qmt::frmHeaters* Open() {
    w->cmdHeaters_Click();
    return t.run->heaters;
  }
  // Only fills the boxes; settings and board change when Apply is called afterwards. The dialog
  // has to be open, because its pointer is used at once. The default ramp equals the one set in
  // the constructor.
  void Type(int h, const char* pwm, bool sweep, const char* from = "20", const char* to = "80",
            const char* increment = "2", const char* interval = "500") {
    qmt::frmHeaters* d = t.run->heaters;
    d->txtPWM[h]->setText(pwm);
    d->chkSWControl[h]->setChecked(sweep);
    d->txtFrom[h]->setText(from);
    d->txtTo[h]->setText(to);
    d->txtIncrement[h]->setText(increment);
    d->txtInterval[h]->setText(interval);
  }
  // Heater 1's duty travels in the request's value and heater 2's in its index. The pairs keep the
  // order of the trace, which is how the tests see which heater stepped first.
  Sets HeaterSets() const {
    Sets out;
    for (const sim::Request& r : t.Requests(0xDB)) out.emplace_back(r.value, r.index);
    return out;
  }
  // Board requests by code since the trace was cleared: "DA", "DB", "DE".
  std::vector<std::string> Codes() const {
    std::vector<std::string> out;
    // Any code other than 0xDA and 0xDB comes out as "DE", so a request of another kind still
    // lengthens the list and breaks an exact comparison.
    for (const sim::Request& r : t.board->trace()) out.push_back(r.request == 0xDA ? "DA" : r.request == 0xDB ? "DB" : "DE");
    return out;
  }
  // Ticks until the next step of a sweep with the given interval is due, and one that is: the
  // heater sets that the due tick made.
  Sets StepAfter(double interval_s) {
    // A step is due only when more than its interval has passed, hence the extra millisecond: 0.5
    // moves the clock by 0.501 s. Clearing the trace just before the tick leaves only that tick's
    // requests in the result.
    t.clock.Advance(interval_s + 0.001);
    t.board->ClearTrace();
    EXPECT_TRUE(timer->Fire());
    return HeaterSets();
  }
  // Gives a reference into the live settings, so a test can set flags or bounds without the
  // dialog. The index counts from 0: heater(1) is the second heater.
  qmt::HeaterRamp& heater(int h) { return t.run->link.Heaters[static_cast<size_t>(h)]; }
  // Closed dialogs are deleted by a posted event, and no event loop runs here to deliver it. Until
  // this is called, the run's pointer to a closed dialog is not yet null.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  platform::ManualTimer* timer = nullptr;
};

// Counts from one bound towards the other and includes the far bound when a step lands on it:
// Range(78, 20, -2) gives 78, 76 and so on down to 20. The step must not be 0.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> out;
  for (int v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(v);
  return out;
}

TEST(Heaters, ControlsCarryTheirCaptionsAndSpinRanges) {
  HeaterRun r;
  qmt::frmHeaters* d = r.Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Heaters");
  EXPECT_EQ(d->Frame1->title(), "Heater1 Control");
  EXPECT_EQ(d->Frame2->title(), "Heater2 Control");
  for (size_t h = 0; h < 2; ++h) {
    EXPECT_EQ(d->Label1[h]->text(), "PWM %");
    EXPECT_EQ(d->Label9[h]->text(), "Interval (ms)");
    EXPECT_EQ(d->chkSWControl[h]->text(), "Software Control");
  }
  EXPECT_EQ(d->Label2->text(), "Low %");
  EXPECT_EQ(d->Label3->text(), "High %");
  EXPECT_EQ(d->Label4->text(), "Increment %");
  EXPECT_EQ(d->Label6->text(), "Low %");
  EXPECT_EQ(d->Label7->text(), "High %");
  EXPECT_EQ(d->Label8->text(), "Increment %");
  EXPECT_EQ(d->cmdApply->text(), "Apply");
  EXPECT_EQ(d->cmdClose->text(), "Close");
  // Heater 1's controls sit in Frame1, heater 2's in Frame2.
  EXPECT_TRUE(d->Frame1->isAncestorOf(d->txtInterval[0]));
  EXPECT_TRUE(d->Frame2->isAncestorOf(d->txtInterval[1]));

  // The spin buttons are not numbered box by box: 1 and 2 belong to the two duty boxes, 3 to 6 to
  // heater 1's sweep boxes and 7 to 10 to heater 2's. A swapped pair shows up as a wrong buddy.
  struct Spin {
    platform::UpDown* spin;
    QLineEdit* buddy;
    int min, max, step;
  } spins[] = {
      {d->UpDown1, d->txtPWM[0], 0, 100, 5},           {d->UpDown2, d->txtPWM[1], 0, 100, 5},
      {d->UpDown3, d->txtFrom[0], 0, 100, 1},          {d->UpDown7, d->txtFrom[1], 0, 100, 1},
      {d->UpDown4, d->txtTo[0], 0, 100, 1},            {d->UpDown8, d->txtTo[1], 0, 100, 1},
      {d->UpDown5, d->txtIncrement[0], 1, 50, 1},      {d->UpDown9, d->txtIncrement[1], 0, 50, 1},
      {d->UpDown6, d->txtInterval[0], 50, 10000, 50},  {d->UpDown10, d->txtInterval[1], 50, 10000, 50},
  };
  for (const Spin& s : spins) {
    EXPECT_EQ(s.spin->Buddy(), s.buddy) << s.buddy->objectName().toStdString();
    EXPECT_EQ(s.spin->Min(), s.min) << s.buddy->objectName().toStdString();
    EXPECT_EQ(s.spin->Max(), s.max) << s.buddy->objectName().toStdString();
    EXPECT_EQ(s.spin->Increment(), s.step) << s.buddy->objectName().toStdString();
  }
  // Heater 2's increment spin goes down to 0, heater 1's only to 1.
  d->txtIncrement[0]->setText("1");
  d->txtIncrement[1]->setText("1");
  d->UpDown5->StepDown();
  d->UpDown9->StepDown();
  EXPECT_EQ(d->txtIncrement[0]->text(), "1");
  EXPECT_EQ(d->txtIncrement[1]->text(), "0");
}

// Heater 2 gets settings unlike the fixture's, so a box tied to the wrong heater shows the wrong
// text. The duties are set on the board alone; they can reach the settings and the boxes only
// through the read made on opening.
TEST(Heaters, LoadReadsTheBoardOnceAndShowsTheSettings) {
  HeaterRun r;
  r.t.board->SetHeater(0, 40);
  r.t.board->SetHeater(1, 75);
  r.heater(1).SWControl = -1;
  r.heater(1).From = 5;
  r.heater(1).To = 95;
  r.heater(1).Increment = 7;
  r.heater(1).Interval = 1250;
  EXPECT_FALSE(r.t.run->dialogs.HeatersOpen);
  qmt::frmHeaters* d = r.Open();
  EXPECT_TRUE(r.t.run->dialogs.HeatersOpen);
  const std::vector<sim::Request> reads = r.t.Requests(0xDA);
  // One read serves both heaters; a read per heater would give two entries here.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].direction, 1);
  EXPECT_EQ(reads[0].length, 3);
  EXPECT_EQ(r.Codes(), (std::vector<std::string>{"DA"}));
  EXPECT_EQ(r.heater(0).PWM, 40);
  EXPECT_EQ(r.heater(1).PWM, 75);
  struct Row {
    QLineEdit* box;
    const char* text;
  } rows[] = {{d->txtPWM[0], "40"},       {d->txtFrom[0], "20"},     {d->txtTo[0], "80"},
              {d->txtIncrement[0], "2"},  {d->txtInterval[0], "500"}, {d->txtPWM[1], "75"},
              {d->txtFrom[1], "5"},       {d->txtTo[1], "95"},       {d->txtIncrement[1], "7"},
              {d->txtInterval[1], "1250"}};
  for (const Row& row : rows) EXPECT_EQ(row.box->text().toStdString(), row.text) << row.box->objectName().toStdString();
  EXPECT_EQ(d->chkSWControl[0]->checkState(), Qt::Unchecked);
  EXPECT_EQ(d->chkSWControl[1]->checkState(), Qt::Checked);

  // Opening the open dialog only raises it.
  r.t.board->ClearTrace();
  EXPECT_EQ(r.Open(), d);
  EXPECT_TRUE(r.t.board->trace().empty());
}

// The duty is cut towards zero, not rounded: 42.9 is sent as 42 and 99.99 as 99. Text after the
// leading number is ignored, so "35 %" gives 35, and an empty box counts as 0. The bounds must be
// applied before the number is narrowed to an integer, since 1e12 does not fit in 32 bits and
// still has to come out as 100.
TEST(Heaters, ApplySendsBothDutyValuesBoundedTo0To100InOneRequest) {
  struct Case {
    const char* typed;
    int sent;
  } cases[] = {{"150", 100}, {"-5", 0},   {"42.9", 42}, {"-0.5", 0}, {"100", 100}, {"0", 0},
               {"", 0},      {"99.99", 99}, {"1e12", 100}, {"-1e12", 0}, {"35 %", 35}};
  for (const Case& c : cases) {
    HeaterRun r;
    r.Open();
    r.Type(0, c.typed, false);
    // A second, fixed duty shows that both values go out together and each in its own place.
    r.Type(1, "17", false);
    r.t.board->ClearTrace();
    r.t.run->heaters->cmdApply->click();
    EXPECT_EQ(r.HeaterSets(), (Sets{{c.sent, 17}})) << c.typed;
    EXPECT_EQ(r.Codes(), (std::vector<std::string>{"DB"})) << c.typed;
    EXPECT_EQ(r.heater(0).PWM, c.sent) << c.typed;
    EXPECT_EQ(r.t.run->heaters->txtPWM[0]->text().toStdString(), c.typed) << "Apply leaves the boxes as typed";
    EXPECT_EQ(r.t.board->Heater(0), c.sent) << c.typed;
    EXPECT_EQ(r.t.board->Heater(1), 17) << c.typed;
  }
}

// Unlike the duty, these numbers are rounded to the nearest whole, with ties going to the even
// one: 20.5 becomes 20, 21.5 becomes 22 and 525.5 becomes 526. From, To and Increment are then
// held within 0 to 100, while Interval is bounded only by its 16 bits.
TEST(Heaters, ApplyStoresTheSweepSettingsRoundedAndWithinTheirFields) {
  struct Case {
    const char* from;
    const char* to;
    const char* increment;
    const char* interval;
    int32_t From, To;
    int16_t Increment, Interval;
  } cases[] = {
      {"20", "80", "2", "500", 20, 80, 2, 500},
      {"20.5", "79.5", "2.5", "525.5", 20, 80, 2, 526},
      {"21.5", "0.5", "3.5", "-0.5", 22, 0, 4, 0},
      // Duty percentages outside 0 to 100 would reach the board wrapped, or as 255 ("unchanged").
      // An interval below 0 is kept as typed: every tick is then a step.
      {"-10", "255", "-3", "-100", 0, 100, 0, -100},
      // Beyond its 16 bits an interval is held at the field's end.
      {"9e12", "-9e12", "500", "50000", 100, 0, 100, 32767},
      {"", "abc", "", "-1e9", 0, 0, 0, -32768},
  };
  for (const Case& c : cases) {
    HeaterRun r;
    qmt::frmHeaters* d = r.Open();
    r.Type(1, "10", true, c.from, c.to, c.increment, c.interval);
    d->cmdApply_Click();
    const qmt::HeaterRamp& h = r.heater(1);
    const std::string what = std::string(c.from) + " " + c.to + " " + c.increment + " " + c.interval;
    EXPECT_EQ(h.From, c.From) << what;
    EXPECT_EQ(h.To, c.To) << what;
    EXPECT_EQ(h.Increment, c.Increment) << what;
    EXPECT_EQ(h.Interval, c.Interval) << what;
    EXPECT_EQ(d->txtFrom[1]->text().toStdString(), c.from) << what;
    EXPECT_TRUE(r.t.ui.messages.empty());
    d->cmdClose->click();
    // Without this the old dialog would still be waiting for its deletion. The reopened one is
    // built from the stored settings, so a typed 525.5 now shows as 526.
    HeaterRun::Flush();
    d = r.Open();
    EXPECT_EQ(d->txtInterval[1]->text(), QString::number(c.Interval)) << what << ": reopened";
  }
}

TEST(Heaters, ApplySetsTheSweepFlagsFromTheBox) {
  struct Case {
    Qt::CheckState box;
    int16_t flags;
  } cases[] = {{Qt::Checked, -1}, {Qt::Unchecked, 0}, {Qt::PartiallyChecked, 0}};
  for (const Case& c : cases) {
    HeaterRun r;
    qmt::frmHeaters* d = r.Open();
    // Both flags start as the opposite of what is expected, so the test passes only if Apply
    // writes them in both directions. A partly checked box counts as off.
    r.heater(0).StartPending = r.heater(0).Rising = static_cast<int16_t>(c.flags == 0 ? -1 : 0);
    d->chkSWControl[0]->setTristate(c.box == Qt::PartiallyChecked);
    d->chkSWControl[0]->setCheckState(c.box);
    d->cmdApply_Click();
    EXPECT_EQ(r.heater(0).SWControl, c.flags) << c.box;
    EXPECT_EQ(r.heater(0).StartPending, c.flags) << c.box;
    EXPECT_EQ(r.heater(0).Rising, c.flags) << c.box;
  }
}

// The sweep lives in the run's settings and is driven by the main window's timer, so closing by
// either way must leave it running. The next tick then sends From, which is 20, and the one window
// still open is the main one.
TEST(Heaters, CloseAndTheCloseBoxClearTheOpenFlagButNotTheSweep) {
  for (bool close_box : {false, true}) {
    HeaterRun r;
    qmt::frmHeaters* d = r.Open();
    r.Type(0, "0", true);
    d->cmdApply_Click();
    if (close_box)
      d->close();
    else
      d->cmdClose->click();
    EXPECT_FALSE(r.t.run->dialogs.HeatersOpen) << close_box;
    HeaterRun::Flush();
    EXPECT_TRUE(r.t.run->heaters.isNull()) << close_box;
    EXPECT_EQ(r.StepAfter(0.5), (Sets{{20, 255}})) << "the sweep goes on with the dialog closed";
    EXPECT_TRUE(r.t.run->heaters.isNull()) << "and does not open it";
    EXPECT_EQ(r.t.windows.open().size(), 1u);
  }
}

TEST(HeaterSweep, RisesAndFallsBetweenItsBoundsThroughTheMainTimer) {
  struct Case {
    int increment;
    std::vector<int> sent;
  };
  // The turning points are sent once each: 31 values up to 80, 30 values from 78 down to 20, then
  // 22 as the sweep rises again.
  std::vector<int> up_and_down = Range(20, 80, 2);
  for (int v : Range(78, 20, -2)) up_and_down.push_back(v);
  up_and_down.push_back(22);
  // Twenty values from 20 to 77; 77 + 3 then reaches To at exactly 80, and the next step is
  // already a falling one.
  std::vector<int> by_three = Range(20, 77, 3);
  by_three.push_back(80);
  by_three.push_back(77);
  const Case cases[] = {{2, up_and_down}, {3, by_three}};

  for (const Case& c : cases) {
    HeaterRun r;
    qmt::frmHeaters* d = r.Open();
    // The temporary string lives until the end of this statement, which is long enough for Type to
    // copy it into the box.
    r.Type(0, "0", true, "20", "80", std::to_string(c.increment).c_str());
    d->cmdApply_Click();
    std::vector<int> sent;
    std::vector<std::string> shown;
    for (size_t k = 0; k < c.sent.size(); ++k) {
      const int waits = r.t.clock.waits();
      const Sets sets = r.StepAfter(0.5);
      // Has to stop the test, because the next lines index the first set.
      ASSERT_EQ(sets.size(), 1u) << "step " << k;
      EXPECT_EQ(sets[0].second, 255) << "heater 2 is left as it is";
      sent.push_back(sets[0].first);
      shown.push_back(d->txtPWM[0]->text().toStdString());
      // The first step only sends From; every later one reads back, waits 5 ms, then sends.
      EXPECT_EQ(r.Codes(), (k == 0 ? std::vector<std::string>{"DB"} : std::vector<std::string>{"DA", "DB"})) << k;
      EXPECT_EQ(r.t.clock.waits() - waits, k == 0 ? 0 : 1) << k;
    }
    EXPECT_EQ(sent, c.sent) << c.increment;
    std::vector<std::string> expected_shown;
    for (int v : c.sent) expected_shown.push_back(std::to_string(v));
    EXPECT_EQ(shown, expected_shown) << "each value sent is shown in the open dialog";
  }
}

// Calls the step function directly, without timer or dialog. Rising is set but no start is
// pending, so the step reads back 40 and sends 42. The two time limits rule out both a missing
// wait and a second one, which would take 10 ms.
TEST(HeaterSweep, TheReadBackWaitsFiveMillisecondsBeforeTheSet) {
  HeaterRun r;
  r.heater(0).SWControl = -1;
  r.heater(0).Rising = -1;
  r.t.board->SetHeater(0, 40);
  r.t.board->ClearTrace();
  const double before = r.t.clock.Now();
  qmt::StepHeaterSweep(*r.t.run, 0);
  EXPECT_EQ(r.HeaterSets(), (Sets{{42, 255}}));
  EXPECT_GT(r.t.clock.Now() - before, 0.005);
  EXPECT_LT(r.t.clock.Now() - before, 0.007);
}

TEST(HeaterSweep, ContinuesFromWhatTheBoardReports) {
  HeaterRun r;
  r.Open();
  r.Type(0, "0", true);
  r.t.run->heaters->cmdApply_Click();
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{20, 255}}));
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{22, 255}}));
  // Changes the duty behind the program's back. The next step counts from the 50 it reads, not
  // from the 22 it sent last.
  r.t.board->SetHeater(0, 50);
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{52, 255}}));
  EXPECT_EQ(r.heater(0).PWM, 50) << "the step keeps what it read, not what it sent";
  // 79 + 2 is 81, beyond To, so 80 is sent and the sweep turns to falling.
  r.t.board->SetHeater(0, 79);
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{80, 255}})) << "79 + 2 reaches To";
  // Falling from a read-back beyond 100: never passed on, nor mistaken for "leave unchanged".
  r.t.board->SetHeater(0, 255);
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{100, 255}}));
  // 21 - 2 is 19, below From, so 20 is sent and the sweep turns upwards; the step after it sends
  // 22.
  r.t.board->SetHeater(0, 21);
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{20, 255}})) << "21 - 2 reaches From";
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{22, 255}}));
}

// Heater 1 steps every 500 ms and heater 2 every 1000 ms, so they share only every second tick,
// and then heater 1 goes first. The first step does not wait for an interval after Apply.
TEST(HeaterSweep, HeaterTwoSendsItsValueSecondAndBothStepInOneTickInOrder) {
  HeaterRun r;
  qmt::frmHeaters* d = r.Open();
  r.Type(0, "0", true, "10", "90", "5");
  r.Type(1, "0", true, "30", "40", "4", "1000");
  d->cmdApply_Click();
  EXPECT_EQ(r.StepAfter(0.0), (Sets{{10, 255}, {255, 30}})) << "both are due at once at the start";
  EXPECT_EQ(d->txtPWM[0]->text(), "10");
  EXPECT_EQ(d->txtPWM[1]->text(), "30");
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{15, 255}}));
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{20, 255}, {255, 34}}));
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{25, 255}}));
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{30, 255}, {255, 38}}));
  // Two of heater 1's intervals have passed, yet it makes a single step from 30 to 35: missed
  // steps are not made up. Heater 2 would reach 42 and is held at its To of 40.
  EXPECT_EQ(r.StepAfter(1.0), (Sets{{35, 255}, {255, 40}}));
  EXPECT_EQ(r.StepAfter(1.0), (Sets{{40, 255}, {255, 36}}));
}

TEST(HeaterSweep, AStepComesOnlyOnceMoreThanItsIntervalHasPassed) {
  std::vector<int> every_tick;
  for (int k = 1; k <= 40; ++k) every_tick.push_back(k);
  struct Case {
    const char* interval;
    double tick;  // seconds between ticks
    std::vector<int> steps;
  } cases[] = {
      {"500", 0.030, {17, 34}},  // the first tick after 500 ms
      {"-50", 0.030, every_tick},
      // With no time passed since the last step, only an interval below 0 is already over.
      {"-50", 0.0, every_tick},
      {"0", 0.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.interval) + " ms, ticks " + std::to_string(c.tick) + " s apart");
    HeaterRun r;
    qmt::frmHeaters* d = r.Open();
    r.Type(0, "0", true, "20", "80", "2", c.interval);
    d->cmdApply->click();
    // The pending first step sends From and starts the interval from which the ticks below are
    // counted.
    EXPECT_EQ(r.StepAfter(0.0), (Sets{{20, 255}}));
    std::vector<int> steps;
    for (int k = 1; k <= 40; ++k) {
      r.t.clock.Advance(c.tick);
      r.t.board->ClearTrace();
      r.timer->Fire();
      if (!r.HeaterSets().empty()) steps.push_back(k);
      else EXPECT_TRUE(r.t.board->trace().empty()) << "a step that is not due sends nothing";
    }
    EXPECT_EQ(steps, c.steps);
  }
}

// With From 80 and To 20, the first step sends 80; rising, 82 is already past To, so 20 is sent
// and the sweep turns; falling, 18 is already past From, so 80 follows. An increment of 70 works
// the same way: 20 + 70 is held at 80, and 80 - 70 at 20.
TEST(HeaterSweep, EdgeSettingsBehaveAsDefined) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* increment;
    std::vector<int> sent;
  } cases[] = {
      {"an increment of 0 holds the read-back", "20", "80", "0", {20, 20, 20, 20}},
      {"From above To alternates between them", "80", "20", "2", {80, 20, 80, 20}},
      {"From equal to To stays there", "50", "50", "5", {50, 50, 50}},
      {"an increment past To sends To", "20", "80", "70", {20, 80, 20, 80}},
  };
  for (const Case& c : cases) {
    HeaterRun r;
    qmt::frmHeaters* d = r.Open();
    r.Type(1, "0", true, c.from, c.to, c.increment);
    d->cmdApply_Click();
    std::vector<int> sent;
    for (size_t k = 0; k < c.sent.size(); ++k) {
      const Sets sets = r.StepAfter(0.5);
      ASSERT_EQ(sets.size(), 1u) << c.what;
      EXPECT_EQ(sets[0].first, 255) << c.what;
      sent.push_back(sets[0].second);
    }
    EXPECT_EQ(sent, c.sent) << c.what;
  }
}

TEST(HeaterSweep, ApplyAgainRestartsFromFromGoingUpAndUncheckedStopsIt) {
  HeaterRun r;
  qmt::frmHeaters* d = r.Open();
  r.Type(0, "0", true, "20", "30", "4");
  d->cmdApply_Click();
  // These three steps send 20, 24 and 28; the fourth would be 32 and is held at 30, which turns
  // the sweep.
  r.StepAfter(0.5);
  r.StepAfter(0.5);
  r.StepAfter(0.5);
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{30, 255}}));
  EXPECT_EQ(r.heater(0).Rising, 0);
  // Falling now; Apply restarts at From, going up. The box shows the last value sent.
  EXPECT_EQ(d->txtPWM[0]->text(), "30");
  r.t.board->ClearTrace();
  d->cmdApply_Click();
  // Apply sends the duty boxes as they stand: the 30 left by the sweep and heater 2's 0. The sweep
  // itself starts over on the next tick with 20, where going on would have given 26.
  EXPECT_EQ(r.HeaterSets(), (Sets{{30, 0}}));
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{20, 255}}));
  EXPECT_EQ(r.StepAfter(0.5), (Sets{{24, 255}}));

  d->chkSWControl[0]->setChecked(false);
  d->txtPWM[0]->setText("55");
  r.t.board->ClearTrace();
  d->cmdApply_Click();
  EXPECT_EQ(r.HeaterSets(), (Sets{{55, 0}}));
  // Five seconds are ten intervals, so a sweep still running would have shown itself.
  EXPECT_TRUE(r.StepAfter(5.0).empty()) << "a heater whose sweep is off keeps its typed value";
  EXPECT_EQ(r.t.board->Heater(0), 55);
}

TEST(HeaterSweep, ShowHeaterPWMWritesOnlyIntoTheOpenDialog) {
  HeaterRun r;
  qmt::ShowHeaterPWM(*r.t.run, 0, 33);
  // With no dialog open the call must not create one.
  EXPECT_TRUE(r.t.run->heaters.isNull());
  EXPECT_EQ(r.t.windows.open().size(), 1u);
  qmt::frmHeaters* d = r.Open();
  qmt::ShowHeaterPWM(*r.t.run, 1, 33);
  EXPECT_EQ(d->txtPWM[1]->text(), "33");
  EXPECT_EQ(d->txtPWM[0]->text(), "0");
  qmt::ShowHeaterPWM(*r.t.run, 2, 44);  // no such heater
  // The dialog still exists here; it is the open flag, not the pointer, that has to stop the
  // write.
  r.t.run->dialogs.HeatersOpen = false;
  qmt::ShowHeaterPWM(*r.t.run, 0, 44);
  EXPECT_EQ(d->txtPWM[0]->text(), "0");
}

// The flags are set by hand as a checked box and Apply would set them, and the window's own timer
// does the rest. No dialog has been opened at any point.
TEST(HeaterSweep, IsWiredForTheWholeRunWithoutTheDialog) {
  HeaterRun r;
  r.heater(1).SWControl = -1;
  r.heater(1).StartPending = -1;
  r.heater(1).Rising = -1;
  EXPECT_EQ(r.StepAfter(0.0), (Sets{{255, 20}}));
  EXPECT_EQ(r.t.windows.open().size(), 1u);
}

}  // namespace
