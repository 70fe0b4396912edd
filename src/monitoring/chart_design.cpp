#include "monitoring/chart_design.h"

#include "platform/ui/strip_chart.h"

namespace qmt {

void DesignStripCharts(platform::StripChart&, platform::StripChart&, platform::StripChart&, ChartWindow) {}

}  // namespace qmt
