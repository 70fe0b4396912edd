/*
 * Checks which readings reach which pens of the three strip charts, in the main window and in the
 * large graph window. A test sets the readings and the graph type, runs UpdateStripCharts() or the
 * main timer, then compares each pen's point count and last value with a table of feeds. The graph
 * type decides only which chart is shown; the feeding goes on for the hidden ones too. The large
 * window gets points only while it exists and BigGraphOn is set.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "main_window/frmMain.h"
#include "monitoring/frmBigGraph.h"
#include "monitoring/frmGraphOptions.h"
#include "monitoring/monitor_fixture.h"
#include "platform/ui/strip_chart.h"

namespace {

// The values index Charts::at and the name list in ChartsAreFedInOrder, so the order here must
// match the initializers in MainCharts() and BigCharts().
enum Chart { kTempFan, kFan, kTemp };

// Every pen of the three charts: which channel feeds it and whether only a QMT4472 feeds it.
struct PenFeed {
  Chart chart;
  int pen;
  int channel;
  bool qmt4472_only;
};
// The row order matters: ChartsAreFedInOrder takes it as the expected order of feeding. Pen and
// channel numbers can differ, as pen 3 of kTemp shows channel 5. Without a QMT4472 the four rows
// marked true drop out and eight pens are fed.
constexpr PenFeed kPens[] = {
    {kTemp, 0, 0, false},    {kTemp, 1, 1, false},    {kTemp, 2, 2, true},     {kTemp, 3, 5, false},
    {kTempFan, 0, 0, false}, {kTempFan, 1, 1, false}, {kTempFan, 2, 2, true},  {kTempFan, 3, 3, false},
    {kTempFan, 4, 4, true},  {kTempFan, 5, 5, false}, {kFan, 0, 3, false},     {kFan, 1, 4, true},
};

struct Charts {
  platform::StripChart* at[3];
  platform::StripChart* operator[](Chart c) const { return at[c]; }
};
Charts MainCharts(qmt::frmMain* w) { return {{w->stpTempFan, w->stpFan, w->stpTemp}}; }
Charts BigCharts(qmt::frmBigGraph* w) { return {{w->stpTempFan, w->stpFan, w->stpTemp}}; }

struct StripFixture {
  explicit StripFixture(const std::string& chip) : m(chip) { m.mon().GraphType = 1; }

  // Sets both things the feed depends on, the flag and the window pointer in the run.
  qmt::frmBigGraph* OpenBigGraph() {
    m.mon().BigGraphOn = true;
    m.t.run->big_graph = new qmt::frmBigGraph(*m.t.run);
    m.t.run->big_graph->show();
    return m.t.run->big_graph;
  }
  // Gives each channel its own value: at tick 1, channel 0 reads 11.25 and channel 5 reads 61.25.
  // Channels lie 10 apart, so a pen fed from the wrong channel is noticed for the small ticks used
  // here. The quarter is exact in a float, which allows an exact comparison.
  void SetReadings(int tick) {
    for (size_t ch = 0; ch < 6; ++ch) m.mon().Readings[ch] = static_cast<float>(10 * (ch + 1) + tick) + 0.25f;
  }
  // Each fed pen holds `points` points, the last of the readings now; the others none.
  void ExpectFed(const Charts& charts, size_t points, bool qmt4472) {
    for (const PenFeed& p : kPens) {
      SCOPED_TRACE("chart " + std::to_string(p.chart) + " pen " + std::to_string(p.pen));
      const bool fed = qmt4472 || !p.qmt4472_only;
      ASSERT_EQ(charts[p.chart]->PointCount(p.pen), fed ? points : 0u);
      if (fed && points > 0) {
        EXPECT_EQ(charts[p.chart]->LastValue(p.pen),
                  static_cast<double>(m.mon().Readings[static_cast<size_t>(p.channel)]));
      }
    }
  }

  monitoring_test::MonitorRun m;
};

class StripChartsByChip : public ::testing::TestWithParam<const char*> {};

// After tick n each fed pen must hold exactly n points, so both a skipped feed and a double one
// show up.
TEST_P(StripChartsByChip, EveryUpdateFeedsEachPenOfBothWindowsOnce) {
  StripFixture f(GetParam());
  qmt::frmBigGraph* big = f.OpenBigGraph();
  const bool qmt4472 = std::string(GetParam()) == "QMT4472";
  for (int tick = 1; tick <= 3; ++tick) {
    f.SetReadings(tick);
    f.m.w->UpdateStripCharts();
    SCOPED_TRACE(tick);
    f.ExpectFed(MainCharts(f.m.w), static_cast<size_t>(tick), qmt4472);
    f.ExpectFed(BigCharts(big), static_cast<size_t>(tick), qmt4472);
  }
}

// stpTemp first, then stpTempFan, then stpFan; the main window before the large one.
TEST_P(StripChartsByChip, ChartsAreFedInOrder) {
  StripFixture f(GetParam());
  qmt::frmBigGraph* big = f.OpenBigGraph();
  std::vector<std::string> order;
  // Each chart's clock is replaced by one that notes the chart's name. A chart asks for the time
  // once per point, so the list gets one entry per fed pen: 12 per window with a QMT4472, 8
  // otherwise.
  auto watch = [&order](const Charts& charts, const std::string& window) {
    const char* names[] = {"TempFan", "Fan", "Temp"};
    for (int c = 0; c < 3; ++c)
      charts.at[c]->SetTimeSource([&order, name = window + names[c]] {
        // The name is captured by value because the string is built anew for each chart, while the
        // list is shared by all six clocks.
        order.push_back(name);
        return 3600.0;
      });
  };
  watch(MainCharts(f.m.w), "main ");
  watch(BigCharts(big), "big ");
  f.m.w->UpdateStripCharts();

  const bool qmt4472 = std::string(GetParam()) == "QMT4472";
  std::vector<std::string> expected;
  for (const char* window : {"main ", "big "})
    for (const PenFeed& p : kPens)
      if (qmt4472 || !p.qmt4472_only)
        expected.push_back(std::string(window) + (p.chart == kTemp ? "Temp" : p.chart == kFan ? "Fan" : "TempFan"));
  EXPECT_EQ(order, expected);
}

INSTANTIATE_TEST_SUITE_P(Chips, StripChartsByChip, ::testing::Values("QMT4472", "QMT4471", ""));

TEST(StripCharts, GraphTypeShowsOneChartWhileAllAreFed) {
  struct Case {
    int16_t graph_type;
    Chart shown;
  };
  for (const Case c : {Case{1, kTempFan}, Case{2, kFan}, Case{3, kTemp}}) {
    SCOPED_TRACE(c.graph_type);
    StripFixture f("QMT4472");
    f.m.mon().GraphType = c.graph_type;
    f.SetReadings(0);
    f.m.w->UpdateStripCharts();
    f.m.w->UpdateStripCharts();
    const Charts charts = MainCharts(f.m.w);
    // isHidden() reads the chart's own flag. isVisible() would also be false whenever the window
    // around the chart is not shown.
    for (Chart chart : {kTempFan, kFan, kTemp}) EXPECT_EQ(charts[chart]->isHidden(), chart != c.shown);
    f.ExpectFed(charts, 2, true);
  }
}

TEST(StripCharts, GraphTypeOutsideTheRangeLeavesVisibilityAlone) {
  StripFixture f("QMT4472");
  f.m.mon().GraphType = 2;
  // Type 2 puts the fan chart on show first, so that there is a known state for the other types to
  // leave alone.
  f.m.w->UpdateStripCharts();
  for (int16_t other : {0, 4, -1}) {
    f.m.mon().GraphType = other;
    f.m.w->UpdateStripCharts();
    EXPECT_TRUE(f.m.w->stpTempFan->isHidden());
    EXPECT_FALSE(f.m.w->stpFan->isHidden());
    EXPECT_TRUE(f.m.w->stpTemp->isHidden());
  }
  // One update with type 2 and three with types outside the range make four points: an unknown
  // type does not stop the feed.
  f.ExpectFed(MainCharts(f.m.w), 4, true);
}

TEST(StripCharts, LargeWindowFollowsGraphTypeOnEveryUpdate) {
  StripFixture f("QMT4472");
  qmt::frmBigGraph* big = f.OpenBigGraph();
  // The window was opened with type 1, so the change has to arrive through the update.
  f.m.mon().GraphType = 3;
  f.m.w->UpdateStripCharts();
  EXPECT_TRUE(big->stpTempFan->isHidden());
  EXPECT_TRUE(big->stpFan->isHidden());
  EXPECT_FALSE(big->stpTemp->isHidden());
}

// An open large window is fed only while BigGraphOn; closing it stops the feed and opening it
// again from the Options dialog resumes it.
TEST(StripCharts, ClosingTheLargeWindowStopsItsFeedAndReopeningResumes) {
  StripFixture f("QMT4472");
  qmt::frmBigGraph* big = f.OpenBigGraph();
  f.SetReadings(0);
  f.m.w->UpdateStripCharts();
  f.m.mon().BigGraphOn = false;
  f.m.w->UpdateStripCharts();
  f.ExpectFed(BigCharts(big), 1, true);
  f.ExpectFed(MainCharts(f.m.w), 2, true);

  // Set again so that the false value after closing is seen to come from the close itself.
  f.m.mon().BigGraphOn = true;
  big->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f.m.mon().BigGraphOn);
  ASSERT_TRUE(f.m.t.run->big_graph.isNull());
  f.m.w->UpdateStripCharts();  // nothing left to feed, and nothing breaks

  auto* options = new qmt::frmGraphOptions(*f.m.t.run);
  f.m.t.run->graph_options = options;
  options->chkBigGraph->setChecked(true);
  options->cmdOK_Click();
  ASSERT_FALSE(f.m.t.run->big_graph.isNull());
  EXPECT_TRUE(f.m.mon().BigGraphOn);
  f.m.w->UpdateStripCharts();
  f.m.w->UpdateStripCharts();
  // The reopened window has new, empty charts, so only the two updates since then count.
  f.ExpectFed(BigCharts(f.m.t.run->big_graph), 2, true);
}

// The main timer feeds the charts on each tick while GraphOn, the flat readings too.
TEST(StripCharts, TimerFeedsTheChartsWhileGraphingIsOn) {
  StripFixture f("QMT4472");
  f.m.w->SSTab1->setCurrentIndex(0);
  f.SetReadings(0);
  // GraphOn is still off, so this tick must add no points.
  f.m.w->tmrMain_Timer();
  f.ExpectFed(MainCharts(f.m.w), 0, true);
  f.m.mon().GraphOn = true;
  f.m.w->tmrMain_Timer();
  f.m.w->tmrMain_Timer();
  f.ExpectFed(MainCharts(f.m.w), 2, true);
}

TEST(StripCharts, OptionsApplySetsTheMainWindowsChart) {
  StripFixture f("QMT4472");
  auto* options = new qmt::frmGraphOptions(*f.m.t.run);
  options->optGraphType[1]->setChecked(true);
  options->cmdApply_Click();
  // Button 1 stands for type 2. The main window's charts must switch at once, with no update in
  // between.
  EXPECT_EQ(f.m.mon().GraphType, 2);
  EXPECT_TRUE(f.m.w->stpTempFan->isHidden());
  EXPECT_FALSE(f.m.w->stpFan->isHidden());
  EXPECT_TRUE(f.m.w->stpTemp->isHidden());
  f.ExpectFed(MainCharts(f.m.w), 0, true);  // Apply feeds nothing
}

}  // namespace
