// The strip chart widget at the monitoring period of 30 ms: the combined chart of both windows
// (6 pens each, 12 in all) with full buffers, the hidden charts fed alongside.
#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/ui/strip_chart.h"

namespace {

using platform::StripChart;

constexpr double kPeriod = 0.030;
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kTeal(0, 128, 128), kOrange(255, 128, 0);

std::unique_ptr<StripChart> CombinedChart(double* now, QSize size) {
  auto c = std::make_unique<StripChart>();
  c->resize(size);
  c->SetPanes({{0.0, 0.475, 0, 100, -55, 127}, {0.525, 1.0, 0, 10000, 0, 15000}});
  c->SetPens({{kBlue, 0}, {kRed, 0}, {kTeal, 0}, {kBlue, 1}, {kRed, 1}, {kOrange, 0}});
  c->SetLabels({{"Temperature/THERM%", Qt::black, 0.57, 0.08}, {"Local", kBlue, 0.97, 0.11},
                {"Remote1", kRed, 0.98, 0.14}, {"Remote2", kTeal, 0.90, 0.18},
                {"Fan Speed", Qt::black, 0.65, 0.54}, {"Fan1", kBlue, 0.93, 0.56},
                {"Fan2", kRed, 0.93, 0.60}, {"THERM%", kOrange, 0.90, 0.22}});
  c->SetTimeSource([now] { return *now; });
  return c;
}

std::unique_ptr<StripChart> SingleChart(double* now, int pens) {
  auto c = std::make_unique<StripChart>();
  c->resize(700, 300);
  c->SetPens(std::vector<StripChart::Pen>(static_cast<size_t>(pens), {kBlue, 0}));
  c->SetTimeSource([now] { return *now; });
  return c;
}

// Both windows: a visible combined chart and the hidden temperature and fan charts each.
struct Charts {
  double now = 12 * 3600.0;
  long tick = 0;
  std::array<std::unique_ptr<StripChart>, 2> combined;
  std::vector<std::unique_ptr<StripChart>> hidden;

  explicit Charts(QSize main_size, QSize big_size) {
    combined[0] = CombinedChart(&now, main_size);
    combined[1] = CombinedChart(&now, big_size);
    for (int window = 0; window < 2; ++window) {
      hidden.push_back(SingleChart(&now, 4));
      hidden.push_back(SingleChart(&now, 2));
    }
    for (size_t i = 0; i < combined[0]->capacity(); ++i) Tick();
  }
  void Tick() {
    now += kPeriod;
    ++tick;
    const double s = tick * 0.01;
    const double r[6] = {30 + 10 * std::sin(s), 45 + 15 * std::sin(s * 1.3), 50 + 5 * std::cos(s),
                         4000 + 1500 * std::sin(s * 0.7), 5000 + 1000 * std::cos(s * 0.9),
                         40 + 20 * std::sin(s * 2)};
    for (auto& c : combined)
      for (int16_t pen = 0; pen < 6; ++pen) c->AddValue(pen, r[pen]);
    for (size_t i = 0; i < hidden.size(); ++i)
      for (int16_t pen = 0; pen < (i % 2 == 0 ? 4 : 2); ++pen) hidden[i]->AddValue(pen, r[pen]);
  }
};

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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
  const double start = CpuSeconds();
  for (auto _ : state) {
    charts.Tick();
    QCoreApplication::processEvents();
  }
  Report(state, CpuSeconds() - start);
  for (auto& c : charts.combined) c->hide();
}
BENCHMARK(BM_TickOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One whole paint per tick: the main window's chart drawn entirely into a 700x300 image,
// while all 12 visible pens (and the hidden charts) are fed.
void BM_TickOnePaint(benchmark::State& state) {
  Charts charts(QSize(700, 300), QSize(700, 300));
  QImage image(700, 300, QImage::Format_ARGB32_Premultiplied);
  const double start = CpuSeconds();
  for (auto _ : state) {
    charts.Tick();
    charts.combined[0]->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  Report(state, CpuSeconds() - start);
}
BENCHMARK(BM_TickOnePaint)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The worst case: every tick paints both visible charts whole, into a 700x300 image each.
void BM_TickFullRepaint(benchmark::State& state) {
  Charts charts(QSize(700, 300), QSize(700, 300));
  QImage image(700, 300, QImage::Format_ARGB32_Premultiplied);
  const double start = CpuSeconds();
  for (auto _ : state) {
    charts.Tick();
    for (auto& c : charts.combined) c->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  Report(state, CpuSeconds() - start);
}
BENCHMARK(BM_TickFullRepaint)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Feeding only, as while every chart is hidden.
void BM_TickHidden(benchmark::State& state) {
  Charts charts(QSize(700, 300), QSize(700, 300));
  const double start = CpuSeconds();
  for (auto _ : state) charts.Tick();
  Report(state, CpuSeconds() - start);
}
BENCHMARK(BM_TickHidden)->Unit(benchmark::kMicrosecond);

}  // namespace
