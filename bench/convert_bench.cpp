// The number conversions the monitoring tick and the dialogs run: decimal text of a reading, of a
// log time, and the leading number of a typed box.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/convert.h"

namespace {

void BM_DecimalTextSingle(benchmark::State& state) {
  const std::array<float, 4> readings{24.97f, 2400.0f, 50.19608f, -0.303f};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecimalText(readings[i++ % readings.size()]));
}
BENCHMARK(BM_DecimalTextSingle);

void BM_DecimalTextBlankDouble(benchmark::State& state) {
  const std::array<double, 4> times{1.25, 0.0, 12345.678, -0.303};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecimalTextBlank(times[i++ % times.size()]));
}
BENCHMARK(BM_DecimalTextBlankDouble);

void BM_LeadingNumber(benchmark::State& state) {
  const std::array<const char*, 4> texts{"30.5", " 1 200 RPM", "-.25E2", "&HFF"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(platform::LeadingNumber(texts[i++ % texts.size()]));
}
BENCHMARK(BM_LeadingNumber);

}  // namespace
