#include "platform/ui/strip_chart.h"

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/widget_test_support.h"
#include "platform/window_timer.h"

namespace {

using platform::StripChart;
using namespace widget_test;

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kTeal(0, 128, 128), kOrange(255, 128, 0);

// The combined chart: temperatures and THERM% above, fan speeds below, on a clock we move.
class StripChartTest : public ::testing::Test {
 protected:
  explicit StripChartTest(size_t capacity = 4096) : chart(nullptr, capacity) { SetUpChart(chart); }
  void SetUpChart(StripChart& c) {
    c.resize(700, 300);
    c.SetPanes({{0.0, 0.475, 0, 100, -55, 127}, {0.525, 1.0, 0, 10000, 0, 15000}});
    c.SetPens({{kBlue, 0}, {kRed, 0}, {kTeal, 0}, {kBlue, 1}, {kRed, 1}, {kOrange, 0}});
    c.SetLabels({{"Temperature/THERM%", Qt::black, 0.57, 0.08},
                 {"Local", kBlue, 0.97, 0.11},
                 {"Remote1", kRed, 0.98, 0.14},
                 {"Remote2", kTeal, 0.90, 0.18}});
    c.SetTimeSource([this] { return now; });
    c.SetLateRepaintTimer(std::make_unique<platform::ManualTimer>());  // time passes only when told
  }
  // One monitoring tick: every pen gets a point.
  void Tick(double dt = 0.03) {
    now = std::fmod(now + dt, 86400.0);
    ++ticks;
    const double s = ticks * 0.03;
    for (int16_t pen = 0; pen < 6; ++pen)
      chart.AddValue(pen, pen == 3 || pen == 4 ? 4000 + 1500 * std::sin(s / (pen + 1))
                                               : 50 + 30 * std::sin(s / (pen + 2)));
  }

  double now = 12 * 3600;
  long ticks = 0;
  StripChart chart;
};

class SmallRingTest : public StripChartTest {
 protected:
  SmallRingTest() : StripChartTest(8) {}
};

TEST_F(SmallRingTest, KeepsTheNewestPointsInOrder) {
  for (int i = 0; i < 5; ++i) {
    now += 1;
    chart.AddValue(1, i);
  }
  EXPECT_EQ(chart.PointCount(1), 5u);
  EXPECT_EQ(chart.Values(1), (std::vector<double>{0, 1, 2, 3, 4}));
  for (int i = 5; i < 20; ++i) {
    now += 1;
    chart.AddValue(1, i);
  }
  EXPECT_EQ(chart.PointCount(1), 8u);
  EXPECT_EQ(chart.Values(1), (std::vector<double>{12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(chart.LastValue(1), 19);
  const std::vector<double> times = chart.Times(1);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 1);
  EXPECT_EQ(chart.PointCount(0), 0u);  // the other pens are untouched
  EXPECT_EQ(chart.LastValue(0), 0);
}

TEST_F(StripChartTest, MemoryStaysFlatOverADayAndTimeRunsOnPastMidnight) {
  const size_t bytes = chart.TraceBytes();
  EXPECT_EQ(bytes, 6 * chart.capacity() * 2 * sizeof(double));
  // A day of 30 ms ticks, crossing midnight; the chart is hidden, as most charts are.
  for (long i = 0; i < 86400L * 100 / 3; ++i) Tick();
  EXPECT_EQ(chart.TraceBytes(), bytes);
  for (int pen = 0; pen < 6; ++pen) EXPECT_EQ(chart.PointCount(pen), chart.capacity());
  const std::vector<double> times = chart.Times(0);
  for (size_t i = 1; i < times.size(); ++i) ASSERT_GT(times[i], times[i - 1]);
  EXPECT_NEAR(times.back() - times.front(), (chart.capacity() - 1) * 0.03, 1e-6);
  EXPECT_NO_FATAL_FAILURE(chart.grab());
}

TEST_F(StripChartTest, MidnightKeepsTheTraceContinuous) {
  now = 86400 - 0.5;
  for (int i = 0; i < 40; ++i) Tick();  // 1.2 s, across midnight
  const std::vector<double> times = chart.Times(2);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.03, 1e-6);
}

TEST_F(StripChartTest, ValuesForUnknownPensAreIgnored) {
  for (int16_t pen : {int16_t{-1}, int16_t{6}, int16_t{32767}, int16_t{-32768}}) chart.AddValue(pen, 1);
  for (int pen = -1; pen <= 6; ++pen) EXPECT_EQ(chart.PointCount(pen), 0u);
  StripChart empty;
  empty.AddValue(0, 5);
  EXPECT_EQ(empty.PointCount(0), 0u);
}

TEST_F(StripChartTest, LabelIndexAddressesTextAndVerticalPosition) {
  chart.SetLabelIndex(3);
  chart.SetLabelText("");
  chart.SetLabelIndex(2);
  chart.SetLabelText("Remote");
  chart.SetLabelIndex(1);
  chart.SetLabelY(0.18);
  const struct {
    int16_t index;
    const char* text;
    double y;
  } expected[] = {{0, "Temperature/THERM%", 0.08}, {1, "Local", 0.18}, {2, "Remote", 0.14}, {3, "", 0.18}};
  for (const auto& e : expected) {
    chart.SetLabelIndex(e.index);
    EXPECT_EQ(chart.LabelIndex(), e.index);
    EXPECT_EQ(chart.LabelText(), QString::fromUtf8(e.text)) << e.index;
    EXPECT_EQ(chart.LabelY(), e.y) << e.index;
  }
  for (int16_t bad : {int16_t{-1}, int16_t{4}, int16_t{100}}) {
    chart.SetLabelIndex(bad);
    chart.SetLabelText("x");
    chart.SetLabelY(0.5);
    EXPECT_EQ(chart.LabelText(), QString());
    EXPECT_EQ(chart.LabelY(), 0);
  }
  chart.SetLabelIndex(0);
  EXPECT_EQ(chart.LabelText(), QStringLiteral("Temperature/THERM%"));
}

TEST_F(StripChartTest, AHiddenChartNeverPaintsAndAVisibleOneOnlyWhenANewColumnBegins) {
  chart.show();
  Flush();
  PaintCounter counter(chart);
  chart.hide();
  for (int i = 0; i < 500; ++i) Tick();
  Flush();
  EXPECT_EQ(counter.paints, 0);
  EXPECT_EQ(chart.PointCount(0), 500u);

  chart.show();
  Flush();
  // Ticks that land in the column painted last wait for the next column.
  const double pixels_per_second = chart.PlotRect().width() / StripChart::kShownSeconds;
  auto column = [&] { return static_cast<long long>(std::floor(now * pixels_per_second)); };
  int passes = 0, columns = 0;
  for (int i = 0; i < 400; ++i) {
    const long long before = column();
    const int paints = counter.paints;
    Tick(i % 40 == 0 ? 0.5 : 0.03);
    Flush();
    columns += column() != before;
    passes += counter.paints != paints;
  }
  EXPECT_GT(columns, 20);
  EXPECT_EQ(passes, columns);
  const int paints = counter.paints;
  Flush();
  EXPECT_EQ(counter.paints, paints);  // no tick, no paint
  chart.hide();
}

// Fed once a millisecond, the shortest monitoring period, for longer than the chart shows: a
// redraw (here a resize and back) draws the same picture as was on screen, the whole span.
TEST_F(StripChartTest, AShownChartKeepsAllItShowsAtTheShortestPeriod) {
  chart.show();
  Flush();
  const size_t hidden_bytes = chart.TraceBytes();
  auto feed = [&](double seconds) {
    for (long i = 0; i < std::lround(seconds * 1000); ++i) {
      now += 0.001;
      chart.AddValue(0, 50 + 30 * std::sin(now * 0.5));  // upper pane
      chart.AddValue(3, 5000);                          // lower pane, one flat line
      if (i % 10000 == 0) chart.grab();                 // painted as it goes, as on screen
    }
  };
  feed(150);
  const QImage shown = chart.grab().toImage();
  chart.resize(701, 300);
  chart.grab();
  chart.resize(700, 300);
  const QImage redrawn = chart.grab().toImage();
  ASSERT_EQ(shown.size(), redrawn.size());
  int differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differ += shown.pixel(x, y) != redrawn.pixel(x, y);
  EXPECT_EQ(differ, 0);
  // The flat line runs from the left edge to the newest point.
  const QRect lower = chart.PaneRect(1);
  int empty_columns = 0;
  for (int x = lower.left() + 1; x < lower.right() - 8; ++x)
    empty_columns += CountColor(redrawn, kBlue, QRect(x, lower.top(), 1, lower.height())) == 0;
  EXPECT_EQ(empty_columns, 0);

  // Memory follows the shown span, not the time fed; hidden, the chart gives it back.
  const size_t bytes = chart.TraceBytes();
  EXPECT_GT(bytes, hidden_bytes);
  EXPECT_LE(bytes, hidden_bytes + 2 * StripChart::kMaxPoints * 2 * sizeof(double));
  feed(100);
  EXPECT_EQ(chart.TraceBytes(), bytes);
  chart.hide();
  Tick();
  EXPECT_EQ(chart.TraceBytes(), hidden_bytes);
  EXPECT_EQ(chart.PointCount(0), chart.capacity());
}

TEST_F(StripChartTest, TinySizesGiveAnEmptyPlotAndNoCrash) {
  for (int i = 0; i < 100; ++i) Tick();
  for (QSize s : {QSize(0, 0), QSize(1, 1), QSize(10, 10), QSize(60, 40), QSize(3000, 2), QSize(2, 900)}) {
    chart.resize(s);
    const QRect plot = chart.PlotRect();
    EXPECT_GE(plot.width(), 0);
    EXPECT_GE(plot.height(), 0);
    for (int pane = 0; pane < 2; ++pane) EXPECT_GE(chart.PaneRect(pane).height(), 0);
    EXPECT_EQ(chart.grab().size(), s);
    Tick();
  }
  chart.resize(10, 10);
  EXPECT_TRUE(chart.PlotRect().isEmpty());
}

TEST_F(StripChartTest, DrawsTracesInTheirOwnColoursWithoutBlending) {
  for (int i = 0; i < 2000; ++i) Tick();
  const QImage image = chart.grab().toImage();
  const QRect upper = chart.PaneRect(0), lower = chart.PaneRect(1);
  EXPECT_GT(CountColor(image, kTeal, upper), 100);
  EXPECT_GT(CountColor(image, kOrange, upper), 100);
  EXPECT_GT(CountColor(image, kBlue, lower), 100);
  EXPECT_EQ(CountColor(image, kOrange, lower), 0);
  EXPECT_GT(CountColor(image, Qt::white, upper), upper.width() * upper.height() / 2);
  // Away from the labels, every pixel of the panes is background, grid or a pure pen colour.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int other = 0;
  for (const QRect& pane : {upper, lower})
    for (int y = pane.top(); y <= pane.bottom(); ++y)
      for (int x = pane.left(); x < pane.left() + pane.width() / 3; ++x) {
        const QColor c = rgb.pixelColor(x, y);
        if (c != Qt::white && c != QColor(226, 226, 226) && c != kBlue && c != kRed && c != kTeal &&
            c != kOrange)
          ++other;
      }
  EXPECT_EQ(other, 0);
}

TEST_F(StripChartTest, PaintingTickByTickGivesThePictureOfOnePaint) {
  StripChart fresh;
  SetUpChart(fresh);
  std::vector<std::vector<double>> fed(6);
  for (int i = 0; i < 3000; ++i) {
    Tick(i % 97 == 0 ? 0.7 : 0.03);  // now and then a late tick
    if (i % 7 == 0 || i > 2900) chart.grab();
    for (int pen = 0; pen < 6; ++pen) fed[static_cast<size_t>(pen)].push_back(chart.LastValue(pen));
  }
  // The same points, drawn at once.
  now = 12 * 3600;
  ticks = 0;
  for (int i = 0; i < 3000; ++i) {
    now += i % 97 == 0 ? 0.7 : 0.03;
    for (int16_t pen = 0; pen < 6; ++pen) fresh.AddValue(pen, fed[static_cast<size_t>(pen)][static_cast<size_t>(i)]);
  }
  const QImage a = chart.grab().toImage(), b = fresh.grab().toImage();
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(StripChartTest, ZoomArrowsMoveTheirPaneScaleWithinItsBounds) {
  struct Case {
    int pane;
    bool top;
    int dy;
    double min, max;  // expected shown range afterwards; NAN: "moved that way"
  };
  const Case cases[] = {
      {0, true, -4000, 0, 127},     // top arrow up: out to the upper bound
      {0, false, 4000, -55, 127},   // bottom arrow down: out to the lower bound
      {1, true, -4000, 0, 15000},   // the fan pane, the other pane untouched
      {1, false, 4000, 0, 15000},   // already at its bound
  };
  for (const Case& c : cases) {
    const QPoint arrow = chart.ZoomArrow(c.pane, c.top) + QPoint(0, 2);
    Press(chart, arrow);
    Move(chart, arrow + QPoint(0, c.dy / 2));
    Move(chart, arrow + QPoint(0, c.dy));
    Release(chart, arrow + QPoint(0, c.dy));
    EXPECT_EQ(chart.pane(c.pane).shown_min, c.min) << c.pane << c.top;
    EXPECT_EQ(chart.pane(c.pane).shown_max, c.max) << c.pane << c.top;
  }
  EXPECT_EQ(chart.pane(0).shown_min, -55);  // the fan drags left the temperatures alone

  // Pulling the top arrow down zooms in, never past the bottom.
  const QPoint top = chart.ZoomArrow(0, true);
  Press(chart, top);
  Move(chart, top + QPoint(0, 20));
  EXPECT_LT(chart.pane(0).shown_max, 127);
  EXPECT_GT(chart.pane(0).shown_max, 80);
  Move(chart, top + QPoint(0, 5000));
  Release(chart, top + QPoint(0, 5000));
  EXPECT_GT(chart.pane(0).shown_max, chart.pane(0).shown_min);
  // A press away from the arrows zooms nothing.
  const StripChart::Pane before = chart.pane(1);
  const QPoint middle = chart.PaneRect(1).center();
  Press(chart, middle);
  Move(chart, middle + QPoint(0, 50));
  Release(chart, middle + QPoint(0, 50));
  EXPECT_EQ(chart.pane(1).shown_max, before.shown_max);
  EXPECT_EQ(chart.pane(1).shown_min, before.shown_min);
  EXPECT_NO_FATAL_FAILURE(chart.grab());
}

TEST_F(StripChartTest, OnScreenTheUpdatedPartsAddUpToTheWholePicture) {
  chart.show();
  Flush();
  for (int i = 0; i < 1500; ++i) {
    Tick(i % 50 == 0 ? 0.4 : 0.03);
    Flush();  // Qt paints only what AddValue marked
  }
  Tick(1);  // the newest column is painted once the next one begins
  Flush();
  QScreen* screen = chart.screen();
  ASSERT_NE(screen, nullptr);
  const QImage shown = screen->grabWindow(chart.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), whole.size());
  int differ = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) differ += shown.pixel(x, y) != whole.pixel(x, y);
  EXPECT_EQ(differ, 0);
  chart.hide();
}

// A window that paints its own background, as a tab page's frame does, not in its palette's
// window colour.
class PaintedWindow : public QWidget {
 public:
  static inline const QColor kBack{200, 120, 40};
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBack); }
};

// On screen inside such a window the margins show what the window paints, never stale pixels
// or another colour, as the chart scrolls.
TEST(StripChartInWindow, MarginsShowWhatTheWindowPaintsAsTheChartScrolls) {
  PaintedWindow window;
  window.resize(720, 320);
  StripChart chart(&window);
  chart.setGeometry(10, 10, 700, 300);
  chart.SetPanes({{0.0, 0.475, 0, 100, -55, 127}, {0.525, 1.0, 0, 10000, 0, 15000}});
  chart.SetPens({{kBlue, 0}});
  double now = 12 * 3600;
  chart.SetTimeSource([&now] { return now; });
  window.show();
  Flush();
  for (int i = 0; i < 600; ++i) {
    now += 0.03;
    chart.AddValue(0, 50 + 30 * std::sin(i * 0.05));
    Flush();
  }
  QScreen* screen = window.screen();
  ASSERT_NE(screen, nullptr);
  const QImage shown = screen->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  // The gap between the two panes and the strip right of the plot.
  const QRect upper = chart.PaneRect(0), lower = chart.PaneRect(1);
  EXPECT_EQ(shown.pixelColor(10 + upper.center().x(), 10 + (upper.bottom() + lower.top()) / 2),
            PaintedWindow::kBack);
  EXPECT_EQ(shown.pixelColor(10 + 699, 10 + upper.center().y()), PaintedWindow::kBack);
}

// New columns are painted by the panes alone: the window behind the chart is never repainted
// under them, only under the moving time labels.
TEST(StripChartInWindow, NewColumnsNeverRepaintTheWindowUnderThePanes) {
  PaintedWindow window;
  window.resize(720, 320);
  StripChart chart(&window);
  chart.setGeometry(10, 10, 700, 300);
  chart.SetPanes({{0.0, 0.475, 0, 100, -55, 127}, {0.525, 1.0, 0, 10000, 0, 15000}});
  chart.SetPens({{kBlue, 0}, {kRed, 1}});
  double now = 12 * 3600;
  chart.SetTimeSource([&now] { return now; });
  window.show();
  Flush();
  PaintRegions regions(window);
  PaintCounter chart_paints(chart);
  for (int i = 0; i < 600; ++i) {
    now += 0.03;
    chart.AddValue(0, 50 + 30 * std::sin(i * 0.05));
    chart.AddValue(1, 5000);
    Flush();
  }
  EXPECT_GT(chart_paints.paints, 20);
  for (int pane = 0; pane < 2; ++pane)
    EXPECT_TRUE(regions.painted.intersected(chart.PaneRect(pane).translated(10, 10)).isEmpty()) << pane;
}

}  // namespace
