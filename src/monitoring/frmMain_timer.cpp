/*
 * Runs the periodic work of the main window from one timer tick. Jobs with their own period
 * compare the time of their last run with the clock, so none runs more than once per tick. The
 * channel scan comes before the gauge, charts and log, which then use the reading just taken.
 */
#include <QCheckBox>
#include <QTabWidget>
#include <algorithm>

#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "run.h"

namespace qmt {

namespace {
constexpr int kRegisterAccessTab = 1;
constexpr int kVisualDisplayTab = 2;
constexpr double kContinuousReadPeriod = 0.5;
constexpr double kAlertPeriod = 0.1;
}  // namespace

void frmMain::tmrMain_Timer() {
  platform::Clock& clock = run_.platform.clock;
  MonitoringState& m = run_.monitoring;
  Link& link = run_.link;

  // A period of 0 or below would spin the event loop; the shortest period is 1 ms.
  tmrMain->SetInterval(std::max<int>(1, m.TimerInterval));

  const int tab = SSTab1->currentIndex();
  if (tab == kRegisterAccessTab && chkContRead->isChecked() &&
      LastReadTime + kContinuousReadPeriod < clock.Now()) {
    LastReadTime = clock.Now();
    cmdRead_Click();
  }

  if (tab != kRegisterAccessTab || m.MonitorInRW) {
    if (m.MonitorOn) {
      // One channel per tick keeps a tick short; a full pass over 0 to 5 takes six ticks.
      ReadChannel(ScanChannel);
      ScanChannel = ScanChannel >= 5 ? 0 : static_cast<int16_t>(ScanChannel + 1);
    }
    if (tab == kVisualDisplayTab && m.LimitMonitorOn && LastAlertTime + kAlertPeriod < clock.Now()) {
      LastAlertTime = clock.Now();
      UpdateAlerts();
    }
    if (tab == kVisualDisplayTab && m.BargraphOn) UpdateGauge();
    if (m.GraphOn) UpdateStripCharts();
  }

  DialogsState& d = run_.dialogs;
  if (d.ManualOpen && d.SetFanSpeedLabel) {
    d.SetFanSpeedLabel(0, platform::DecimalText(m.Readings[3]) + " RPM");
    if (link.DeviceType == "QMT4472") d.SetFanSpeedLabel(1, platform::DecimalText(m.Readings[4]) + " RPM");
  }

  if (LastLogTime + m.LogInterval / 1000.0 < clock.Now() && m.Logging &&
      (m.NumLogs == 0 || m.LogCount < m.NumLogs)) {
    // Taken at the first entry, in whole seconds: at 1000.4 the start is 1000 and the entry shows
    // 0.4 s elapsed.
    if (m.LogStart == 0) {
      if (auto start = platform::RoundToWhole<int32_t>(clock.Now())) m.LogStart = *start;
    }
    LastLogTime = clock.Now();
    WriteLogEntry(m.LogStart);
  }
  // Ends the log in the tick of its last entry: with NumLogs 3, the third entry brings LogCount to
  // 3.
  if (m.Logging && m.NumLogs > 0 && m.LogCount >= m.NumLogs) StopLogging();

  for (size_t h = 0; h < 2; ++h) {
    const HeaterRamp& heater = link.Heaters[h];
    if (LastHeaterTime[h] + heater.Interval / 1000.0 < clock.Now() && heater.SWControl != 0 &&
        d.StepHeaterSweep) {
      d.StepHeaterSweep(static_cast<int>(h));
      LastHeaterTime[h] = clock.Now();
    }
  }
}

}  // namespace qmt
