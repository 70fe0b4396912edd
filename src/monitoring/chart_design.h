#pragma once

namespace platform {
class StripChart;
}

namespace qmt {

// The two windows that hold the three strip charts; label positions differ slightly.
enum class ChartWindow { Main, BigGraph };

// Gives the three charts their panes, scales, pens and text labels as designed.
void DesignStripCharts(platform::StripChart& temp_fan, platform::StripChart& fan,
                       platform::StripChart& temp, ChartWindow window);

}  // namespace qmt
