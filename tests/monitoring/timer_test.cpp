/*
 * Drives the main window's timer by hand and checks which registers each tick reads, in what
 * order, and how often each job repeats. A test picks a tab and switches jobs on in a TimerRun;
 * TickAt then sets the clock, fires the timer once and returns the reads of that tick. Ticks
 * repeats this at a fixed step, and TicksWith turns the result into tick numbers, which is how the
 * pacing tests state what they expect. Jobs that read no register are seen through the dialog
 * hooks, the widgets or the log's state.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitoring/monitor_fixture.h"
#include "platform/convert.h"
#include "platform/ui/indicator_lamp.h"
#include "platform/ui/linear_gauge.h"
#include "platform/ui/strip_chart.h"

namespace {

using Reads = std::vector<int32_t>;

// Indexes into SSTab1, so they must follow the order of the tabs in the window.
constexpr int kAbout = 0;
constexpr int kRegisterAccess = 1;
constexpr int kVisualDisplay = 2;
constexpr int kControl = 3;

// The main window with its timer on, ticked by hand on the manual clock.
struct TimerRun : monitoring_test::MonitorRun {
  explicit TimerRun(const std::string& chip = "QMT4472") : MonitorRun(chip) {
    // Ticks come from Fire, not from elapsed time, so this period paces nothing by itself; the
    // 0.030 s default step of Ticks matches it.
    mon().TimerInterval = 30;
    mon().LogInterval = 100;
    mon().NumLogs = 10000;
    // The window must have been built with a ManualTimer: for another type the cast gives null,
    // and the next line uses the pointer.
    timer = dynamic_cast<platform::ManualTimer*>(w->tmrMain.get());
    timer->SetEnabled(true);
  }

  void Tab(int tab) {
    w->SSTab1->setCurrentIndex(tab);
    t.board->ClearTrace();
  }
  void AllDisplaysOn() {
    mon().MonitorOn = mon().GraphOn = mon().LimitMonitorOn = mon().BargraphOn = true;
  }
  // One tick at the given clock reading; the register reads it made.
  Reads TickAt(double now) {
    // The clock is set before Fire because the jobs read it during the tick to decide whether they
    // are due.
    t.clock.Set(now);
    t.board->ClearTrace();
    // Fire reports false when the tick was refused, as it is inside another tick, so an empty
    // result here means a tick that ran and read nothing.
    EXPECT_TRUE(timer->Fire());
    return t.RegisterReads();
  }
  // n ticks `step` seconds apart from `start`: the reads of each.
  std::vector<Reads> Ticks(int n, double step = 0.030, double start = 1000.0) {
    std::vector<Reads> out;
    // Each time is computed from the start, not added up step by step, so rounding errors do not
    // build up and a test can name tick 17 exactly as start + 17 * 0.030.
    for (int k = 0; k < n; ++k) out.push_back(TickAt(start + k * step));
    return out;
  }

  // Points into the window's tmrMain, which keeps ownership.
  platform::ManualTimer* timer = nullptr;
};

bool Has(const Reads& reads, int32_t address) {
  return std::find(reads.begin(), reads.end(), address) != reads.end();
}

// The indexes of the ticks that read the address at least once: reads {0x51}, {}, {0x51} give {0,
// 2} for 0x51.
std::vector<int> TicksWith(const std::vector<Reads>& ticks, int32_t address) {
  std::vector<int> out;
  for (size_t k = 0; k < ticks.size(); ++k)
    if (Has(ticks[k], address)) out.push_back(static_cast<int>(k));
  return out;
}

TEST(MainTimer, OneTickRunsItsJobsInOrder) {
  TimerRun r;
  r.Tab(kVisualDisplay);
  r.AllDisplaysOn();
  r.w->optMeasure[0]->setChecked(true);
  // With these two bytes the first channel must read 25.0, which the label hook, the gauge caption
  // and the strip chart are all checked against.
  r.Set(0x40, 0x00);
  r.Set(0x41, 0x59);
  r.Set(0x51, 0x01);
  r.Set(0x4F, 0x80);

  // Both hooks append here while the tick runs, so the final comparison proves the order across
  // jobs and not only that each one ran.
  std::vector<std::string> events;
  qmt::DialogsState& d = r.t.run->dialogs;
  d.ManualOpen = true;
  d.SetFanSpeedLabel = [&](int index, const std::string&) {
    // The labels come after the monitoring block has measured and refreshed.
    EXPECT_EQ(r.t.RegisterReads(), (Reads{0x40, 0x41, 0x51, 0x4F, 0x50}));
    EXPECT_EQ(r.mon().Readings[0], 25.0f);
    events.push_back("label " + std::to_string(index));
  };
  r.mon().Logging = true;
  r.mon().LogFile = std::make_unique<qmt::DataLogFile>("/dev/null");
  // A count of 0 sets no limit. A log that stops resets LogStart to 0, which would defeat the
  // check in the sweep hook.
  r.mon().NumLogs = 0;
  d.StepHeaterSweep = [&](int heater) {
    EXPECT_NE(r.mon().LogStart, 0) << "the log step comes before the sweeps";
    events.push_back("heater " + std::to_string(heater));
  };
  for (qmt::HeaterRamp& h : r.t.run->link.Heaters) {
    // -1 switches a sweep on and 0 switches it off. Neither heater has stepped yet, so both are
    // due on the first tick despite the 500 ms interval.
    h.SWControl = -1;
    h.Interval = 500;
  }

  r.TickAt(1000.0);
  EXPECT_EQ(events, (std::vector<std::string>{"label 0", "label 1", "heater 0", "heater 1"}));
  EXPECT_TRUE(r.w->tglAlert[0]->Value());
  EXPECT_EQ(r.w->Limits[0]->Caption().toStdString(), "25\u00B0C") << "the gauge shows this tick's reading";
  EXPECT_EQ(r.w->stpTemp->LastValue(0), 25.0) << "the strip charts get this tick's reading";
  EXPECT_EQ(r.mon().LogStart, 1000);

  // With monitoring off the gauge measures its own channel, after the alert lamps.
  r.mon().MonitorOn = false;
  r.w->optMeasure[1]->setChecked(true);
  // The label hook still expects the first tick's reads, so it has to go before the next tick.
  d.SetFanSpeedLabel = nullptr;
  d.StepHeaterSweep = nullptr;
  // 0.2 s is past the lamps' 0.1 s pacing, so the alert registers are read again; 0x42 and 0x43
  // belong to the channel just selected.
  EXPECT_EQ(r.TickAt(1000.2), (Reads{0x51, 0x4F, 0x50, 0x42, 0x43}));
}

TEST(MainTimer, AlertLampsArePacedByTheClockWithAStrictTest) {
  TimerRun r;
  r.Tab(kVisualDisplay);
  // Three steps make 0.09 s and four make 0.12 s, and the count starts again from the tick that
  // ran.
  r.mon().LimitMonitorOn = true;
  // A 30 ms clock step passes "more than 0.1 s since the last refresh" on every 4th tick.
  EXPECT_EQ(TicksWith(r.Ticks(13), 0x51), (std::vector<int>{0, 4, 8, 12}));

  TimerRun exact;
  exact.Tab(kVisualDisplay);
  exact.mon().LimitMonitorOn = true;
  EXPECT_TRUE(Has(exact.TickAt(1000.0), 0x51));
  // The time is written as last run plus interval on purpose. In doubles, 1000.1 - 1000.0 comes
  // out slightly above 0.1, so this holds only if the due test compares the clock with that same
  // sum, not the difference with 0.1.
  EXPECT_FALSE(Has(exact.TickAt(1000.0 + 0.1), 0x51)) << "exactly 0.1 s later is not yet due";
  EXPECT_TRUE(Has(exact.TickAt(1000.0 + 0.1 + 0.001), 0x51));
  EXPECT_FALSE(Has(exact.TickAt(1000.0 + 0.1 + 0.05), 0x51)) << "paced from the last run, not a schedule";
}

TEST(MainTimer, TheGaugeIsRefreshedEveryTickUnpaced) {
  TimerRun r;
  r.Tab(kVisualDisplay);
  r.mon().BargraphOn = true;
  r.w->optMeasure[5]->setChecked(true);
  // Ticks 1 ms apart would leave all but the first without a read if the gauge shared the lamps'
  // 0.1 s pacing.
  EXPECT_EQ(TicksWith(r.Ticks(5, 0.001), 0x4E), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MainTimer, WhichJobsRunOnWhichTab) {
  // The table holds two rules: channels are measured on every tab except Register Access, where
  // MonitorInRW must be set, while lamps and gauge need the Visual Display tab whatever
  // MonitorInRW says.
  struct Case {
    int tab;
    bool monitor_in_rw;
    bool measures;  // channel read and strip charts
    bool lamps_and_gauge;
  } cases[] = {
      {kAbout, false, true, false},          {kRegisterAccess, false, false, false},
      {kRegisterAccess, true, true, false},  {kVisualDisplay, false, true, true},
      {kControl, false, true, false},        {kVisualDisplay, true, true, true},
  };
  for (const Case& c : cases) {
    // A fresh window per case, so no job is held back by a run in the case before and the chart
    // starts with no points.
    TimerRun r;
    r.Tab(c.tab);
    r.AllDisplaysOn();
    r.mon().MonitorInRW = c.monitor_in_rw;
    r.w->optMeasure[0]->setChecked(true);
    r.Set(0x51, 0x01);
    r.Set(0x4F, 0xFF);
    // A marker text: if it is still there after the tick, the gauge was not refreshed.
    r.w->Limits[0]->SetCaption("old");
    int heater_steps = 0;
    r.t.run->dialogs.StepHeaterSweep = [&](int) { ++heater_steps; };
    r.t.run->link.Heaters[0].SWControl = -1;

    const Reads reads = r.TickAt(1000.0);
    const std::string what = "tab " + std::to_string(c.tab) + " MonitorInRW " + std::to_string(c.monitor_in_rw);
    EXPECT_EQ(Has(reads, 0x40), c.measures) << what;
    EXPECT_EQ(r.w->stpTemp->PointCount(0), c.measures ? 1u : 0u) << what;
    EXPECT_EQ(Has(reads, 0x51), c.lamps_and_gauge) << what;
    EXPECT_EQ(r.w->tglAlert[0]->Value(), c.lamps_and_gauge) << what;
    EXPECT_EQ(r.w->Limits[0]->Caption().toStdString() != "old", c.lamps_and_gauge) << what;
    EXPECT_EQ(heater_steps, 1) << what << ": the sweeps run on every tab";
  }
}

TEST(MainTimer, ContinuousReadEveryHalfSecondOnTheRegisterAccessTabOnly) {
  TimerRun r;
  r.Tab(kRegisterAccess);
  // The box is read as hex, so this is register 0x4E. Sixteen steps of 30 ms make 0.48 s and
  // seventeen make 0.51 s.
  r.w->txtReadAddr->setText("4E");
  r.w->chkContRead->setChecked(true);
  r.w->cmdRead->setEnabled(false);  // the read runs even with the button disabled
  r.t.board->ClearTrace();
  // 30 ms ticks: more than 0.5 s has passed on every 17th tick.
  EXPECT_EQ(TicksWith(r.Ticks(36), 0x4E), (std::vector<int>{0, 17, 34}));

  TimerRun exact;
  exact.Tab(kRegisterAccess);
  exact.w->txtReadAddr->setText("4E");
  exact.w->chkContRead->setChecked(true);
  EXPECT_TRUE(Has(exact.TickAt(1000.0), 0x4E));
  // 1000.5 is exact in binary, so this is the true boundary, and the strict test still says not
  // due.
  EXPECT_FALSE(Has(exact.TickAt(1000.5), 0x4E));
  EXPECT_TRUE(Has(exact.TickAt(1000.501), 0x4E));

  // The ticks at 1002.0 and 1003.0 are both well past the 0.5 s pacing, so only the check box or
  // the tab can hold the read back.
  exact.w->chkContRead->setChecked(false);
  EXPECT_FALSE(Has(exact.TickAt(1002.0), 0x4E));
  exact.w->chkContRead->setChecked(true);
  exact.Tab(kVisualDisplay);
  EXPECT_FALSE(Has(exact.TickAt(1003.0), 0x4E)) << "only while the Register Access tab shows";
}

TEST(MainTimer, ChannelsAreVisitedInTurnAndTheSingleRemoteChipHasEmptyTicks) {
  struct Case {
    const char* chip;
    // A channel the chip lacks still takes its turn with no read, so both chips need six ticks for
    // a round and the seventh starts over at 0x40.
    std::vector<Reads> ticks;
  } cases[] = {
      {"QMT4472",
       {{0x40, 0x41}, {0x42, 0x43}, {0x44, 0x45}, {0x4A, 0x4B}, {0x4C, 0x4D}, {0x4E}, {0x40, 0x41}}},
      {"QMT4471", {{0x40, 0x41}, {0x42, 0x43}, {}, {0x4A, 0x4B}, {}, {0x4E}, {0x40, 0x41}}},
  };
  for (const Case& c : cases) {
    TimerRun r(c.chip);
    // On the Control tab neither lamps nor gauge run, so the reads are the scan's alone.
    r.Tab(kControl);
    r.mon().MonitorOn = true;
    EXPECT_EQ(r.Ticks(7), c.ticks) << c.chip;
  }
}

TEST(MainTimer, TheScanResumesWhereItStopped) {
  TimerRun r;
  r.Tab(kAbout);
  r.mon().MonitorOn = true;
  EXPECT_EQ(r.TickAt(1000.00), (Reads{0x40, 0x41}));
  r.mon().MonitorOn = false;
  // A tick that measures nothing must not move the scan on either: the fourth tick still finds
  // 0x42 next.
  EXPECT_EQ(r.TickAt(1000.03), Reads{});
  r.Tab(kRegisterAccess);
  r.mon().MonitorOn = true;
  EXPECT_EQ(r.TickAt(1000.06), Reads{}) << "no monitoring block on the Register Access tab";
  r.Tab(kAbout);
  EXPECT_EQ(r.TickAt(1000.09), (Reads{0x42, 0x43}));
}

TEST(MainTimer, APeriodChangeTakesEffectOnTheNextTick) {
  TimerRun r;
  // A value unlike the 30 in the settings, so the 30 seen after the tick must have been copied by
  // the tick.
  r.timer->SetInterval(50);
  r.TickAt(1000.0);
  EXPECT_EQ(r.timer->Interval(), 30);
  r.mon().TimerInterval = 200;
  EXPECT_EQ(r.timer->Interval(), 30);
  r.TickAt(1000.03);
  EXPECT_EQ(r.timer->Interval(), 200);
  r.mon().TimerInterval = 0;
  r.TickAt(1000.23);
  EXPECT_EQ(r.timer->Interval(), 1) << "a period of 0 is kept positive";
}

TEST(MainTimer, ManualSpeedLabelsWhileTheDialogIsOpen) {
  struct Case {
    const char* chip;
    bool open;
    std::vector<std::pair<int, std::string>> labels;
  } cases[] = {
      {"QMT4472", true, {{0, "4000 RPM"}, {1, "3512 RPM"}}},
      {"QMT4471", true, {{0, "4000 RPM"}}},
      {"QMT4472", false, {}},
  };
  for (const Case& c : cases) {
    TimerRun r(c.chip);
    r.Tab(kRegisterAccess);  // the labels do not need the monitoring block
    // Labels 0 and 1 show elements 3 and 4 of the readings.
    r.mon().Readings = {25, 30, 35, 4000, 3512, 20};
    std::vector<std::pair<int, std::string>> labels;
    r.t.run->dialogs.ManualOpen = c.open;
    r.t.run->dialogs.SetFanSpeedLabel = [&](int i, const std::string& text) { labels.emplace_back(i, text); };
    EXPECT_EQ(r.TickAt(1000.0), Reads{}) << "the labels read no register";
    EXPECT_EQ(labels, c.labels) << c.chip;
  }
  // Calling an empty std::function throws, so the tick has to test the hook before using it.
  TimerRun unset;
  unset.t.run->dialogs.ManualOpen = true;
  unset.TickAt(1000.0);  // no dialog hook yet: nothing to set
}

TEST(MainTimer, HeaterSweepsArePacedByTheirOwnIntervals) {
  TimerRun r;
  std::vector<std::pair<int, double>> steps;
  r.t.run->dialogs.StepHeaterSweep = [&](int h) { steps.emplace_back(h, r.t.clock.Now()); };
  qmt::HeaterRamp* heaters = r.t.run->link.Heaters.data();
  heaters[0].SWControl = -1;
  heaters[0].Interval = 500;
  // Switched off but with the shorter interval, so a sweep that ignored SWControl would show up at
  // once.
  heaters[1].SWControl = 0;
  heaters[1].Interval = 100;
  r.Ticks(36);  // 0 .. 1.05 s
  // The times can be compared for equality because Ticks computes them with the same expression.
  EXPECT_EQ(steps, (std::vector<std::pair<int, double>>{{0, 1000.0}, {0, 1000.0 + 17 * 0.030},
                                                        {0, 1000.0 + 34 * 0.030}}));
  steps.clear();
  heaters[1].SWControl = -1;
  // Heater 0 last stepped at 1001.02, 0.98 s ago, and heater 1 has not stepped at all, so both are
  // due.
  r.TickAt(1002.0);
  EXPECT_EQ(steps, (std::vector<std::pair<int, double>>{{0, 1002.0}, {1, 1002.0}}));
  steps.clear();
  r.TickAt(1002.0 + 0.1);
  EXPECT_TRUE(steps.empty()) << "exactly the interval is not yet due";
  r.TickAt(1002.0 + 0.1 + 0.001);
  EXPECT_EQ(steps, (std::vector<std::pair<int, double>>{{1, 1002.0 + 0.1 + 0.001}}));
}

TEST(MainTimer, ATickNeverRunsInsideAnother) {
  TimerRun r;
  // Starts as true so that the test also fails if the hook is not called.
  bool nested = true;
  r.t.run->dialogs.StepHeaterSweep = [&](int) { nested = r.timer->Fire(); };
  r.t.run->link.Heaters[0].SWControl = -1;
  r.TickAt(1000.0);
  EXPECT_FALSE(nested);
}

TEST(MainTimer, TheLogStartIsTheClockRoundedToWholeSecondsAtTheFirstEntry) {
  // Halves go to the even second: 1000.5 gives 1000 but 1001.5 gives 1002.
  struct Case {
    double now;
    int32_t start;
  } cases[] = {{1000.5, 1000}, {1001.5, 1002}, {1000.49, 1000}, {1000.51, 1001}};
  for (const Case& c : cases) {
    TimerRun r;
    r.mon().Logging = true;
    r.mon().LogFile = std::make_unique<qmt::DataLogFile>("/dev/null");
    r.mon().NumLogs = 0;
    r.TickAt(c.now);
    EXPECT_EQ(r.mon().LogStart, c.start) << c.now;
    // Five seconds later another entry is due, and a start taken again would be 5 higher.
    r.TickAt(c.now + 5);
    EXPECT_EQ(r.mon().LogStart, c.start) << "taken once per log";
  }
  // The machine's clock starts far enough from 0 that the first entry never takes 0.
  platform::SteadyClock steady;
  // A clock reading outside 32 bits also becomes 0 here and fails the check.
  EXPECT_NE(platform::RoundToWhole<int32_t>(steady.Now()).value_or(0), 0);
}

// A log running into /dev/null, as the Logging dialog's OK leaves it.
void StartLog(TimerRun& r, int32_t interval, int32_t count) {
  r.mon().Logging = true;
  r.mon().LogFile = std::make_unique<qmt::DataLogFile>("/dev/null");
  r.mon().LogInterval = interval;
  r.mon().NumLogs = count;
  // The time of the last entry is left alone, so a new log is still paced from the one before.
  r.mon().LogCount = 0;
}

TEST(MainTimer, LogEntriesArePacedFromTheLastAndTheCountStopsTheLogInTheTickOfTheLast) {
  TimerRun r;
  StartLog(r, 250, 3);
  // With 250 ms, 1000.25 is exactly the interval and writes nothing, 1000.251 writes entry 2, and
  // 1000.6 writes entry 3, which ends the log in that same tick.
  struct Step {
    double now;
    int32_t count;
    bool logging;
  } steps[] = {
      {1000.0, 1, true},   {1000.25, 1, true}, {1000.251, 2, true}, {1000.3, 2, true},
      {1000.6, 3, false},  {1001.0, 3, false},
  };
  for (const Step& s : steps) {
    r.TickAt(s.now);
    EXPECT_EQ(r.mon().LogCount, s.count) << s.now;
    EXPECT_EQ(r.mon().Logging, s.logging) << s.now;
  }
  EXPECT_EQ(r.mon().LogStart, 0) << "the stop resets it";

  // A new log waits for the interval since the last log's last entry, then takes a new start.
  StartLog(r, 250, 3);
  // The last log wrote at 1000.6: 0.2 s later is too early, 0.26 s later is due, and 1000.86
  // rounds to a start of 1001.
  r.TickAt(1000.8);
  EXPECT_EQ(r.mon().LogCount, 0);
  r.TickAt(1000.86);
  EXPECT_EQ(r.mon().LogCount, 1);
  EXPECT_EQ(r.mon().LogStart, 1001);
}

TEST(MainTimer, LogIntervalAndCountLimits) {
  struct Case {
    int32_t interval;
    int32_t count;
    int32_t entries;  // after ten ticks 30 ms apart
    bool logging;
    const char* why;
  } cases[] = {
      {10, 0, 10, true, "an interval below the period: one entry per tick"},
      {-50, 0, 10, true, "a negative interval: an entry on every tick"},
      {100, 0, 3, true, "no count: it runs on"},
      {10, 4, 4, false, "stopped in the tick of the fourth entry"},
      {10, -1, 0, true, "a negative count writes nothing and never stops the log"},
  };
  for (const Case& c : cases) {
    TimerRun r;
    StartLog(r, c.interval, c.count);
    // The ticks span 0 to 0.27 s. An interval of 100 ms gives entries at 0, 0.12 and 0.24 s, hence
    // 3; 10 ms is due on each tick.
    r.Ticks(10);
    EXPECT_EQ(r.mon().LogCount, c.entries) << c.why;
    EXPECT_EQ(r.mon().Logging, c.logging) << c.why;
  }
}

}  // namespace
