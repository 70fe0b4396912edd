// The strip chart widget at the monitoring period of 30 ms: the combined chart of both windows
// (6 pens each, 12 in all) with full buffers, the hidden charts fed alongside; and the memory
// a pen holds.
#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "monitoring/chart_design.h"
#include "platform/ui/strip_chart.h"

namespace {

using platform::StripChart;

constexpr double kPeriod = 0.030;

// One window's three charts as the program designs them; the combined one is the one shown.
struct WindowCharts {
  StripChart temp_fan, fan, temp;

  WindowCharts(double* now, QSize shown_size, qmt::ChartWindow window) {
    qmt::DesignStripCharts(temp_fan, fan, temp, window);
    temp_fan.resize(shown_size);
    fan.resize(700, 300);
    temp.resize(700, 300);
    for (StripChart* c : {&temp_fan, &fan, &temp}) c->SetTimeSource([now] { return *now; });
  }
};

// Both windows: a visible combined chart and the hidden temperature and fan charts each.
struct Charts {
  double now = 12 * 3600.0;
  long tick = 0;
  std::array<std::unique_ptr<WindowCharts>, 2> windows;
  std::array<StripChart*, 2> combined{};

  explicit Charts(QSize main_size, QSize big_size) {
    windows[0] = std::make_unique<WindowCharts>(&now, main_size, qmt::ChartWindow::Main);
    windows[1] = std::make_unique<WindowCharts>(&now, big_size, qmt::ChartWindow::BigGraph);
    combined = {&windows[0]->temp_fan, &windows[1]->temp_fan};
    for (size_t i = 0; i < combined[0]->capacity(); ++i) Tick();
  }
  void Tick() {
    now += kPeriod;
    ++tick;
    const std::array<float, 6> r = bench::MovingReadings(tick);
    for (auto& w : windows) qmt::FeedStripCharts(w->temp_fan, w->fan, w->temp, r, "QMT4472");
  }
};

void Report(benchmark::State& state, double cpu) {
  const double per_tick = cpu / static_cast<double>(state.iterations());
  state.counters["ms_per_tick"] = per_tick * 1e3;
  state.counters["core_pct"] = 100 * per_tick / kPeriod;
}

// The real path: the visible charts are on screen and Qt paints what AddValue marked, once
// per tick. Arguments: 0 both charts 700x300; 1 the main window's 650x640 and a large graph
// window of 1270x890.
void BM_TickOnScreen(benchmark::State& state) {
  const bool large = state.range(0) == 1;
  Charts charts(large ? QSize(650, 640) : QSize(700, 300), large ? QSize(1270, 890) : QSize(700, 300));
  for (auto& c : charts.combined) c->show();
  QCoreApplication::processEvents();
  const double start = bench::ProcessCpuSeconds();
  for (auto _ : state) {
    charts.Tick();
    QCoreApplication::processEvents();
  }
  Report(state, bench::ProcessCpuSeconds() - start);
  for (auto& c : charts.combined) c->hide();
}
BENCHMARK(BM_TickOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One whole paint per tick: the main window's chart drawn entirely into a 700x300 image,
// while all 12 visible pens (and the hidden charts) are fed.
void BM_TickOnePaint(benchmark::State& state) {
  Charts charts(QSize(700, 300), QSize(700, 300));
  QImage image(700, 300, QImage::Format_ARGB32_Premultiplied);
  const double start = bench::ProcessCpuSeconds();
  for (auto _ : state) {
    charts.Tick();
    charts.combined[0]->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  Report(state, bench::ProcessCpuSeconds() - start);
}
BENCHMARK(BM_TickOnePaint)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The worst case: every tick paints both visible charts whole, into a 700x300 image each.
void BM_TickFullRepaint(benchmark::State& state) {
  Charts charts(QSize(700, 300), QSize(700, 300));
  QImage image(700, 300, QImage::Format_ARGB32_Premultiplied);
  const double start = bench::ProcessCpuSeconds();
  for (auto _ : state) {
    charts.Tick();
    for (auto& c : charts.combined) c->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  Report(state, bench::ProcessCpuSeconds() - start);
}
BENCHMARK(BM_TickFullRepaint)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Feeding only, as while every chart is hidden.
void BM_TickHidden(benchmark::State& state) {
  Charts charts(QSize(700, 300), QSize(700, 300));
  const double start = bench::ProcessCpuSeconds();
  for (auto _ : state) charts.Tick();
  Report(state, bench::ProcessCpuSeconds() - start);
}
BENCHMARK(BM_TickHidden)->Unit(benchmark::kMicrosecond);

// Memory a pen holds once fed for longer than the chart shows, at the default monitoring
// period and at the shortest one (the argument, in ms): a shown pen keeps all it shows, a
// hidden one what it always kept.
void BM_HistoryPerPen(benchmark::State& state) {
  const double period = static_cast<double>(state.range(0)) / 1000;
  double now = 12 * 3600.0;
  WindowCharts charts(&now, QSize(700, 300), qmt::ChartWindow::Main);
  charts.temp_fan.show();
  const long ticks = std::lround((StripChart::kShownSeconds + 30) / period);
  for (auto _ : state) {
    for (long i = 0; i < ticks; ++i) {
      now += period;
      qmt::FeedStripCharts(charts.temp_fan, charts.fan, charts.temp, bench::MovingReadings(i), "QMT4472");
    }
  }
  const std::vector<double> times = charts.temp_fan.Times(0);
  state.counters["shown_pen_bytes"] = benchmark::Counter(static_cast<double>(charts.temp_fan.TraceBytes()) / 6,
                                                         benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["hidden_pen_bytes"] = benchmark::Counter(static_cast<double>(charts.fan.TraceBytes()) / 2,
                                                          benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["shown_pen_seconds"] = times.empty() ? 0 : times.back() - times.front();
  charts.temp_fan.hide();
}
BENCHMARK(BM_HistoryPerPen)->Arg(30)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
