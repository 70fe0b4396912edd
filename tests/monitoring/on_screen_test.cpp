// What the windows show on screen after each change of a chart or gauge: the backing store as
// Qt's repaints left it (what the offscreen platform's screen grab reads), compared with a
// whole paint of the same window. A whole paint (QWidget::grab) draws everything again, so
// only the screen shows a repaint that was never asked for.
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window/frmMain.h"
#include "monitoring/chart_design.h"
#include "monitoring/frmBigGraph.h"
#include "monitoring/monitor_fixture.h"
#include "platform/ui/linear_gauge.h"
#include "platform/ui/strip_chart.h"
#include "platform/widget_test_support.h"
#include "platform/window_timer.h"

namespace {

using platform::StripChart;

using widget_test::Flush;

// The main window on the Visual Display tab and the large graph window, both fed by the
// strip-chart job on a clock the test moves.
struct Screens {
  Screens() {
    m.mon().GraphType = 1;
    m.mon().BigGraphOn = true;
    m.Set(0x0B, 0x8B);  // Local limits 75 and 20 °C
    m.Set(0x0C, 0x54);
    m.Set(0x19, 0x80);  // THERM% limit 50.2
    big = m.t.run->big_graph = new qmt::frmBigGraph(*m.t.run);
    for (StripChart* c : Charts()) c->SetTimeSource([this] { return now; });
    w().resize(900, 650);
    w().show();
    w().SSTab1->setCurrentIndex(2);
    big->show();
    Flush();
    // A minute of history, each tick a new column of every chart.
    for (int i = 0; i < 120; ++i) Tick(0.5);
  }

  qmt::frmMain& w() { return *m.w; }
  std::vector<StripChart*> Charts() {
    return {w().stpTempFan, w().stpFan, w().stpTemp, big->stpTempFan, big->stpFan, big->stpTemp};
  }
  // One run of the strip-chart job with readings that keep moving; true when the main
  // window's combined chart scrolled.
  bool Tick(double dt) {
    now = std::fmod(now + dt + 86400, 86400);
    ++ticks;
    auto& r = m.mon().Readings;
    for (size_t ch = 0; ch < 3; ++ch) r[ch] = static_cast<float>(45 + 30 * std::sin(ticks * 0.21 + ch));
    r[3] = static_cast<float>(5000 + 3500 * std::sin(ticks * 0.17));
    r[4] = static_cast<float>(7000 - 3000 * std::cos(ticks * 0.13));
    r[5] = static_cast<float>(40 + 35 * std::sin(ticks * 0.3));
    // The strip of time labels under the plot is painted when the picture scrolls.
    widget_test::PaintRegions painted(*w().stpTempFan);
    w().UpdateStripCharts();
    Flush();
    const StripChart& c = *w().stpTempFan;
    return painted.painted.intersects(QRect(0, c.PlotRect().bottom() + 1, c.width(), c.height()));
  }
  static double ColumnSeconds(const StripChart& c) {
    return StripChart::kShownSeconds / c.PlotRect().width();
  }
  // To just past the start of the chart's next column.
  void TickToNextColumn(const StripChart& c) {
    const double column = ColumnSeconds(c);
    Tick((std::floor(now / column) + 1) * column - now + 0.001);
  }
  // Time passes with no tick: every chart's wait for its next column runs out.
  void NoTickFor(StripChart& expect_waiting) {
    for (StripChart* c : Charts()) {
      const bool fired = dynamic_cast<platform::ManualTimer&>(c->LateRepaintTimer()).Fire();
      if (c == &expect_waiting) {
        EXPECT_TRUE(fired) << "no points waited for the next column";
      }
    }
    Flush();
  }

  monitoring_test::MonitorRun m;
  qmt::frmBigGraph* big = nullptr;
  double now = 86400 - 70;  // the history ends ten seconds before midnight
  long ticks = 0;
};

// Pixels where the window on screen differs from a whole paint of it.
int Differ(QWidget& window, QRect* where) {
  const QImage shown =
      window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (shown.size() != whole.size()) return -1;
  if (shown == whole) return 0;
  int n = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x)
      if (shown.pixel(x, y) != whole.pixel(x, y)) {
        ++n;
        *where |= QRect(x, y, 1, 1);
      }
  return n;
}

using Step = std::function<void(Screens&)>;
struct Case {
  const char* event;
  std::vector<Step> steps;  // the screen is compared after each
};

Step SelectChannel(int channel) {
  return [channel](Screens& s) { s.w().optMeasure[static_cast<size_t>(channel)]->click(); };
}

// A vertical drag as its mouse events, one step apiece: the press, four moves, the release.
std::vector<Step> Drag(std::function<QWidget*(Screens&)> widget, std::function<QPoint(Screens&)> from, int dy,
                       std::vector<Step> steps = {}) {
  auto press_at = std::make_shared<QPoint>();  // kept for the moves after it
  steps.push_back([=](Screens& s) {
    *press_at = from(s);
    QTest::mousePress(widget(s), Qt::LeftButton, Qt::NoModifier, *press_at);
  });
  for (int i = 1; i <= 4; ++i)
    steps.push_back([=](Screens& s) { QTest::mouseMove(widget(s), *press_at + QPoint(0, dy * i / 4)); });
  steps.push_back([=](Screens& s) {
    QTest::mouseRelease(widget(s), Qt::LeftButton, Qt::NoModifier, *press_at + QPoint(0, dy));
  });
  return steps;
}

// A limit pointer of the gauge of the channel, dragged by the user.
std::vector<Step> PointerDrag(int channel, size_t gauge, int item, int dy) {
  return Drag([gauge](Screens& s) { return s.w().Limits[gauge]; },
              [gauge, item](Screens& s) { return s.w().Limits[gauge]->PointerMarker(item); }, dy,
              {SelectChannel(channel)});
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"a new column without a scroll",
       {[](Screens& s) {
         for (int i = 0; i < 20; ++i)
           if (!s.Tick(Screens::ColumnSeconds(*s.w().stpTempFan))) return;
         ADD_FAILURE() << "every new column scrolled";
       }}},
      {"a new column with a scroll", {[](Screens& s) { EXPECT_TRUE(s.Tick(1)); }}},
      {"monitoring stopped after a point in the newest column",
       {[](Screens& s) {
         s.TickToNextColumn(*s.w().stpTempFan);
         s.Tick(Screens::ColumnSeconds(*s.w().stpTempFan) / 4);
         s.NoTickFor(*s.w().stpTempFan);
       }}},
      {"the main window resized", {[](Screens& s) { s.w().resize(1000, 700); }}},
      {"the large graph window resized",
       {[](Screens& s) { s.big->resize(s.big->width() - 45, s.big->height() - 31); }}},
      {"a palette change",
       {[](Screens& s) {
         QPalette p = s.w().stpTempFan->palette();
         p.setColor(QPalette::WindowText, Qt::darkGreen);
         s.w().stpTempFan->setPalette(p);
       }}},
      {"a font change",
       {[](Screens& s) {
         QFont f = s.big->stpTempFan->font();
         f.setPixelSize(15);
         s.big->stpTempFan->setFont(f);
       }}},
      {"SetPens", {[](Screens& s) { s.w().stpTempFan->SetPens({{Qt::blue, 0}, {Qt::red, 1}}); }}},
      {"SetPanes",
       {[](Screens& s) {
         s.big->stpTempFan->SetPanes({{0.0, 0.6, 0, 60, -55, 127}, {0.65, 1.0, 0, 8000, 0, 15000}});
       }}},
      {"the labels of the single-remote chip",
       {[](Screens& s) {
         qmt::AdaptLabelsToQMT4471(*s.w().stpTempFan, *s.w().stpFan, *s.w().stpTemp, qmt::ChartWindow::Main);
       }}},
      {"the midnight step", {[](Screens& s) { s.Tick(9.5); }, [](Screens& s) { s.Tick(0.5); },
                             [](Screens& s) { s.Tick(0.5); }}},
      {"the clock put back", {[](Screens& s) { s.Tick(-20); }, [](Screens& s) { s.Tick(0.5); }}},
      {"shown after being hidden",
       {[](Screens& s) {
          s.m.mon().GraphType = 2;
          for (int i = 0; i < 8; ++i) s.Tick(0.5);
        },
        [](Screens& s) {
          s.m.mon().GraphType = 1;
          s.Tick(0.5);
        }}},
      // Register values put on the pointers of the gauge already shown: selecting a channel
      // hides and shows its gauge, which repaints it whole anyway.
      {"temperature limits set from code", {[](Screens& s) { s.w().SetGaugeLimits(0x70, 0x30, true); }}},
      {"THERM% limit set from code",
       {SelectChannel(5), [](Screens& s) { s.w().SetGaugeLimits(0xE0, 0, false); }}},
      {"temperature high limit dragged", PointerDrag(0, 0, 3, 60)},
      {"temperature low limit dragged", PointerDrag(0, 0, 2, -50)},
      {"THERM% limit dragged", PointerDrag(5, 2, 3, 70)},
  };
  // Each zoom arrow of each pane, in both windows.
  struct Zoom {
    const char* event;
    bool big;
    int pane;
    bool top_edge;
    int dy;
  };
  for (const Zoom& z : {Zoom{"zoom: temperature pane's top arrow", false, 0, true, 60},
                        Zoom{"zoom: temperature pane's bottom arrow", false, 0, false, -25},
                        Zoom{"zoom: fan pane's top arrow", false, 1, true, 40},
                        Zoom{"zoom: fan pane's bottom arrow", false, 1, false, -30},
                        Zoom{"large graph zoom: temperature pane's top arrow", true, 0, true, 80},
                        Zoom{"large graph zoom: fan pane's bottom arrow", true, 1, false, -50}}) {
    auto chart = [z](Screens& s) { return z.big ? s.big->stpTempFan : s.w().stpTempFan; };
    cases.push_back({z.event, Drag([chart](Screens& s) -> QWidget* { return chart(s); },
                                   [chart, z](Screens& s) { return chart(s)->ZoomArrow(z.pane, z.top_edge); },
                                   z.dy)});
  }
  // A scale change on every gauge, the fan gauge's too.
  struct Scale {
    const char* event;
    int channel;
    size_t gauge;
  };
  for (const Scale& g : {Scale{"the temperature gauge's scale changed", 0, 0},
                         Scale{"the fan gauge's scale changed", 3, 1},
                         Scale{"the THERM% gauge's scale changed", 5, 2}})
    cases.push_back(
        {g.event, {SelectChannel(g.channel), [g](Screens& s) { s.w().Limits[g.gauge]->SetScale(-20, 60); }}});
  return cases;
}

TEST(OnScreen, AfterEachChangeOfAChartOrGaugeTheScreenShowsAWholePaint) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.event);
    Screens s;
    auto expect_shown = [&](const std::string& when) {
      for (QWidget* window : {static_cast<QWidget*>(&s.w()), static_cast<QWidget*>(s.big)}) {
        QRect where;
        EXPECT_EQ(Differ(*window, &where), 0)
            << when << ", " << window->windowTitle().toStdString() << ": differ within (" << where.x() << ", "
            << where.y() << ") " << where.width() << " x " << where.height();
      }
    };
    expect_shown("before");
    for (size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i](s);
      Flush();
      expect_shown("after step " + std::to_string(i + 1));
    }
  }
}

}  // namespace
