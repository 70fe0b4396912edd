// Strip-chart job at the default 30 ms period: both windows showing the combined chart
// (12 pens), every pen's buffer full, one paint of each visible chart per tick.
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "main_window/frmMain.h"
#include "monitoring/frmBigGraph.h"
#include "monitoring/monitor_fixture.h"
#include "platform/ui/strip_chart.h"

namespace {

constexpr double kTick = 0.030;

struct ChartsSetup {
  monitoring_test::MonitorRun m{"QMT4472"};
  qmt::frmBigGraph* big = nullptr;
  double now = 12 * 3600.0;
  int tick = 0;

  ChartsSetup() {
    qmt::MonitoringState& mon = m.mon();
    mon.GraphOn = true;
    mon.GraphType = 1;
    mon.BigGraphOn = true;
    m.w->resize(1000, 700);
    m.w->show();
    m.w->SSTab1->setCurrentIndex(2);
    big = new qmt::frmBigGraph(*m.t.run);
    m.t.run->big_graph = big;
    big->resize(1280, 900);
    big->show();
    for (platform::StripChart* chart : Charts()) chart->SetTimeSource([this] { return now; });
    const size_t fill = m.w->stpTempFan->capacity();
    for (size_t i = 0; i < fill; ++i) Tick();
  }

  std::array<platform::StripChart*, 6> Charts() const {
    return {m.w->stpTempFan, m.w->stpFan, m.w->stpTemp, big->stpTempFan, big->stpFan, big->stpTemp};
  }

  void Tick() {
    now += kTick;
    ++tick;
    m.mon().Readings = bench::MovingReadings(tick);
    m.w->UpdateStripCharts();
  }
};

// CPU time per tick as a share of one core at the 30 ms period, in percent.
void ReportCoreShare(benchmark::State& state, double cpu_seconds) {
  const double per_tick = cpu_seconds / static_cast<double>(state.iterations());
  state.counters["core_pct_at_30ms"] = 100 * per_tick / kTick;
}

// Arg 1: both windows painted (12 pens shown); arg 0: the main window's chart only, as with the
// large graph window closed.
void BM_StripChartTickAndPaint(benchmark::State& state) {
  const bool paint_big = state.range(0) != 0;
  ChartsSetup s;
  QImage main_image(s.m.w->stpTempFan->size(), QImage::Format_ARGB32_Premultiplied);
  QImage big_image(s.big->stpTempFan->size(), QImage::Format_ARGB32_Premultiplied);
  const double start = bench::ProcessCpuSeconds();
  for (auto _ : state) {
    s.Tick();
    s.m.w->stpTempFan->render(&main_image);
    if (paint_big) s.big->stpTempFan->render(&big_image);
    benchmark::DoNotOptimize(main_image.constBits());
    benchmark::DoNotOptimize(big_image.constBits());
  }
  ReportCoreShare(state, bench::ProcessCpuSeconds() - start);
  state.counters["main_w"] = main_image.width();
  state.counters["main_h"] = main_image.height();
  state.counters["big_w"] = big_image.width();
  state.counters["big_h"] = big_image.height();
}
BENCHMARK(BM_StripChartTickAndPaint)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_StripChartTickOnly(benchmark::State& state) {
  ChartsSetup s;
  const double start = bench::ProcessCpuSeconds();
  for (auto _ : state) s.Tick();
  ReportCoreShare(state, bench::ProcessCpuSeconds() - start);
}
BENCHMARK(BM_StripChartTickOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
