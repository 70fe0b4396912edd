/*
 * Checks the separate graph window: how it sizes its three charts, which one it shows, where the
 * labels sit and what closing does. The fixture writes the chip name and graph type into the run
 * before building the window, which takes both from there. Showing or resizing the window leads to
 * Form_Resize, which fits the charts and picks the visible one. The last test applies the shared
 * chart design to bare charts, with the main window's positions.
 */
#include "monitoring/frmBigGraph.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitoring/chart_design.h"
#include "platform/ui/strip_chart.h"
#include "support/test_run.h"

namespace {

using testing_support::TestRun;

struct BigGraphFixture : ::testing::Test {
  TestRun t;

  // The chip and graph type must be set before the window is built and shown. The window is stored
  // in the run as well, where the closing test looks for it.
  qmt::frmBigGraph* Open(const std::string& chip = "QMT4472", int16_t graph_type = 1) {
    t.run->link.DeviceType = chip;
    t.run->monitoring.GraphType = graph_type;
    t.run->big_graph = new qmt::frmBigGraph(*t.run);
    return t.run->big_graph;
  }
  static std::vector<platform::StripChart*> Charts(qmt::frmBigGraph* w) {
    return {w->stpTempFan, w->stpFan, w->stpTemp};
  }
  // Closing only schedules the deletion. Without a running event loop the window stays alive until
  // its DeferredDelete event is delivered here.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(BigGraphFixture, IsAResizableWindowCalledGraphing) {
  qmt::frmBigGraph* w = Open();
  EXPECT_EQ(w->windowTitle(), "Graphing");
  EXPECT_LE(w->minimumWidth(), 1);
  // QWIDGETSIZE_MAX is Qt's value for no upper limit.
  EXPECT_EQ(w->maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_EQ(w->maximumHeight(), QWIDGETSIZE_MAX);
  EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
}

// Charts get the client size less 200 twips (15 twips a pixel), the hidden ones too, and stay
// at the top left corner; too small a window gives charts of size 0.
TEST_F(BigGraphFixture, ResizeFitsEveryChartToTheWindowLessTheMargin) {
  struct Case {
    int w, h, chart_w, chart_h;
  };
  // Both sides follow the same sum. For the height of 600: 9000 - 200 = 8800 twips, or 586.67 px,
  // rounded to 587.
  const Case cases[] = {
      {800, 600, 787, 587},  // 12000 - 200 = 11800 twips = 786.67 px
      {300, 120, 287, 107},
      {14, 20, 1, 7},        // 210 - 200 = 10 twips
      {13, 13, 0, 0},        // 195 - 200 below 0
      {1, 1, 0, 0},
  };
  qmt::frmBigGraph* w = Open();
  w->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    w->resize(c.w, c.h);
    w->Form_Resize();  // the platform may hold a window above a minimum size
    // Stops here if the window didn't take the size, because the expected chart sizes would then
    // mean nothing.
    ASSERT_EQ(w->width(), c.w);
    for (platform::StripChart* chart : Charts(w)) {
      EXPECT_EQ(chart->width(), c.chart_w);
      EXPECT_EQ(chart->height(), c.chart_h);
      EXPECT_EQ(chart->pos(), QPoint(0, 0));
    }
  }
}

TEST_F(BigGraphFixture, FirstShowSizesTheCharts) {
  qmt::frmBigGraph* w = Open();
  w->resize(600, 400);
  // Form_Resize is not called by hand, so show alone has to size the charts: 600 px gives 8800
  // twips or 587 px, and 400 px gives 5800 twips or 387 px.
  w->show();
  for (platform::StripChart* chart : Charts(w)) EXPECT_EQ(chart->size(), QSize(587, 387));
}

TEST_F(BigGraphFixture, MinimisedWindowKeepsItsChartSizes) {
  qmt::frmBigGraph* w = Open();
  w->resize(500, 300);
  w->show();
  w->showMinimized();
  w->resize(1, 1);  // what some desktops report for a minimised window
  // While minimised, the call must leave the charts alone. Fitting them to 1 x 1 would shrink them
  // to 0, but they keep the 487 x 287 that came from 500 x 300.
  w->Form_Resize();
  for (platform::StripChart* chart : Charts(w)) EXPECT_EQ(chart->size(), QSize(487, 287));
  w->showNormal();
  w->resize(400, 200);
  w->Form_Resize();
  for (platform::StripChart* chart : Charts(w)) EXPECT_EQ(chart->size(), QSize(387, 187));
}

TEST_F(BigGraphFixture, ResizeShowsTheChartOfGraphType) {
  struct Case {
    int16_t graph_type;
    bool temp_fan, fan, temp;  // shown
  };
  const Case cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graph_type);
    // Each case needs a window of its own, as the graph type is set before it opens. The close and
    // flush at the end remove it before the next one takes its place in the run.
    qmt::frmBigGraph* w = Open("QMT4472", c.graph_type);
    w->show();
    EXPECT_EQ(!w->stpTempFan->isHidden(), c.temp_fan);
    EXPECT_EQ(!w->stpFan->isHidden(), c.fan);
    EXPECT_EQ(!w->stpTemp->isHidden(), c.temp);
    w->close();
    Flush();
  }
}

TEST_F(BigGraphFixture, GraphTypeOutsideTheRangeChangesNoVisibility) {
  qmt::frmBigGraph* w = Open("QMT4472", 2);
  w->show();
  // Changed only after the fan chart is on screen. A value outside 1 to 3 must neither hide that
  // chart nor bring up another.
  t.run->monitoring.GraphType = 0;
  w->resize(700, 500);
  w->Form_Resize();
  EXPECT_TRUE(w->stpTempFan->isHidden());
  EXPECT_FALSE(w->stpFan->isHidden());
  EXPECT_TRUE(w->stpTemp->isHidden());
}

struct LabelRow {
  int label;
  const char* text;
  double y;
};

void ExpectLabels(platform::StripChart* chart, const std::vector<LabelRow>& rows) {
  for (const LabelRow& r : rows) {
    SCOPED_TRACE(r.label);
    // Selects the label that LabelText and LabelY then report, so it has to come first. The chart
    // is left with the last row's label selected.
    chart->SetLabelIndex(static_cast<int16_t>(r.label));
    EXPECT_EQ(chart->LabelText(), QString::fromUtf8(r.text));
    EXPECT_DOUBLE_EQ(chart->LabelY(), r.y);
  }
}

TEST_F(BigGraphFixture, ChartsCarryTheLargeWindowsLabelDesign) {
  qmt::frmBigGraph* w = Open("QMT4472");
  w->show();
  // Label 7, THERM%, belongs with the temperature labels at 0.14 although its index follows those
  // of the fans.
  ExpectLabels(w->stpTempFan, {{0, "Temperature/THERM%", 0.06}, {1, "Local", 0.08}, {2, "Remote1", 0.10},
                               {3, "Remote2", 0.12}, {4, "Fan Speed", 0.54}, {5, "Fan1", 0.56},
                               {6, "Fan2", 0.58}, {7, "THERM%", 0.14}});
  ExpectLabels(w->stpTemp, {{0, "Temperature/THERM%", 0.08}, {1, "Local", 0.11}, {2, "Remote1", 0.13},
                            {3, "Remote2", 0.15}, {4, "THERM%", 0.17}});
  ExpectLabels(w->stpFan, {{0, "Fan Speed", 0.08}, {1, "Fan1", 0.11}, {2, "Fan2", 0.13}});
}

// The QMT4471's labels close up on the first show and stay the same over further resizes.
TEST_F(BigGraphFixture, QMT4471LabelsCloseUpOnEveryResize) {
  qmt::frmBigGraph* w = Open("QMT4471");
  w->show();
  // The second pass follows another resize. THERM% moves from 0.14 to 0.12, the place of the
  // emptied label 3. If each resize moved it by a further step instead of to a fixed place, the
  // second pass would find it higher up.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ExpectLabels(w->stpTempFan, {{0, "Temperature/THERM%", 0.06}, {1, "Local", 0.08}, {2, "Remote", 0.10},
                                 {3, "", 0.12}, {4, "Fan Speed", 0.54}, {5, "", 0.56},
                                 {6, "", 0.58}, {7, "THERM%", 0.12}});
    ExpectLabels(w->stpTemp, {{1, "Local", 0.11}, {2, "Remote", 0.13}, {3, "", 0.15}, {4, "THERM%", 0.15}});
    ExpectLabels(w->stpFan, {{0, "Fan Speed", 0.08}, {1, "", 0.11}, {2, "", 0.13}});
    w->resize(w->width() + 50, w->height() + 20);
    w->Form_Resize();
  }
}

TEST_F(BigGraphFixture, OnlyTheExactQMT4471NameChangesTheLabels) {
  // Lower case, a trailing space and an empty name all count as different chips and keep the
  // two-remote labels.
  for (const char* chip : {"QMT4472", "", "qmt4471", "QMT4471 "}) {
    SCOPED_TRACE(chip);
    qmt::frmBigGraph* w = Open(chip);
    w->show();
    ExpectLabels(w->stpTempFan, {{2, "Remote1", 0.10}, {3, "Remote2", 0.12}, {7, "THERM%", 0.14}});
    w->close();
    Flush();
  }
}

TEST_F(BigGraphFixture, PanesAndScalesAsDesigned) {
  // The window is never shown in this test, so the panes and scales must be in place once the
  // constructor returns.
  qmt::frmBigGraph* w = Open();
  const platform::StripChart::Pane& upper = w->stpTempFan->pane(0);
  const platform::StripChart::Pane& lower = w->stpTempFan->pane(1);
  EXPECT_DOUBLE_EQ(upper.top, 0);
  EXPECT_DOUBLE_EQ(upper.bottom, 0.475);
  EXPECT_DOUBLE_EQ(lower.top, 0.525);
  EXPECT_DOUBLE_EQ(lower.bottom, 1);
  // The shown range is what the axis starts with, and the bounds are wider: temperatures start at
  // 0 to 100 within -55 to 127.
  for (const platform::StripChart::Pane* p : {&upper, &w->stpTemp->pane(0)}) {
    EXPECT_DOUBLE_EQ(p->shown_min, 0);
    EXPECT_DOUBLE_EQ(p->shown_max, 100);
    EXPECT_DOUBLE_EQ(p->bound_min, -55);
    EXPECT_DOUBLE_EQ(p->bound_max, 127);
  }
  for (const platform::StripChart::Pane* p : {&lower, &w->stpFan->pane(0)}) {
    EXPECT_DOUBLE_EQ(p->shown_min, 0);
    EXPECT_DOUBLE_EQ(p->shown_max, 10000);
    EXPECT_DOUBLE_EQ(p->bound_min, 0);
    EXPECT_DOUBLE_EQ(p->bound_max, 15000);
  }
  EXPECT_EQ(w->stpFan->toolTip(), "Drag the arrows at the edges of this graph to zoom in and out");
}

TEST_F(BigGraphFixture, ClosingClearsBigGraphOn) {
  qmt::frmBigGraph* w = Open();
  // Set by hand, so the later check can pass only if closing clears it.
  t.run->monitoring.BigGraphOn = true;
  w->show();
  w->close();
  Flush();
  EXPECT_FALSE(t.run->monitoring.BigGraphOn);
  EXPECT_TRUE(t.run->big_graph.isNull());
}

// The main window's labels move to 0.18 for both moved labels.
TEST(ChartDesign, MainWindowQMT4471LabelsMoveTo018) {
  platform::StripChart temp_fan, fan, temp;
  qmt::DesignStripCharts(temp_fan, fan, temp, qmt::ChartWindow::Main);
  // Checks the starting positions first, so the moves below are known to come from the adaptation:
  // THERM% goes from 0.22 and 0.23 to 0.18 in both charts.
  ExpectLabels(&temp_fan, {{0, "Temperature/THERM%", 0.08}, {3, "Remote2", 0.18}, {4, "Fan Speed", 0.54},
                           {6, "Fan2", 0.60}, {7, "THERM%", 0.22}});
  ExpectLabels(&temp, {{0, "Temperature/THERM%", 0.08}, {3, "Remote2", 0.18}, {4, "THERM%", 0.23}});
  ExpectLabels(&fan, {{2, "Fan2", 0.14}});
  qmt::AdaptLabelsToQMT4471(temp_fan, fan, temp, qmt::ChartWindow::Main);
  ExpectLabels(&temp_fan, {{2, "Remote", 0.14}, {3, "", 0.18}, {5, "", 0.56}, {6, "", 0.60}, {7, "THERM%", 0.18}});
  ExpectLabels(&temp, {{2, "Remote", 0.14}, {3, "", 0.18}, {4, "THERM%", 0.18}});
  ExpectLabels(&fan, {{0, "Fan Speed", 0.08}, {1, "", 0.11}, {2, "", 0.14}});
}

}  // namespace
