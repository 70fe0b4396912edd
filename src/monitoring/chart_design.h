#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class StripChart;
}

namespace qmt {

// The two windows that hold the three strip charts; label positions differ slightly.
enum class ChartWindow { Main, BigGraph };

// Gives the three charts their panes, scales, pens and text labels as designed.
void DesignStripCharts(platform::StripChart& temp_fan, platform::StripChart& fan,
                       platform::StripChart& temp, ChartWindow window);

// The QMT4471 has no Remote2 and no Fan2: the temperature labels close up, the fan labels go.
// Moved labels land at 0.18 in the main window and at label 3's design place in the large one.
void AdaptLabelsToQMT4471(platform::StripChart& temp_fan, platform::StripChart& fan,
                          platform::StripChart& temp, ChartWindow window);

// By GraphType, one chart shown first, then the other two hidden; other values change nothing.
void ShowChartOfGraphType(platform::StripChart& temp_fan, platform::StripChart& fan,
                          platform::StripChart& temp, int16_t graph_type);

// One point per fed pen: stpTemp, then stpTempFan, then stpFan, each pen in order. The pens of
// Remote2 and Fan2 are fed only when device_type is "QMT4472".
void FeedStripCharts(platform::StripChart& temp_fan, platform::StripChart& fan,
                     platform::StripChart& temp, const std::array<float, 6>& readings,
                     const std::string& device_type);

}  // namespace qmt
