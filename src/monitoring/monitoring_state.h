#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "monitoring/data_log_file.h"

namespace qmt {

// Program-wide options, readings and data-log state of the monitoring jobs.
struct MonitoringState {
  // Options.
  bool MonitorOn = false;
  bool GraphOn = false;
  bool LimitMonitorOn = false;
  bool BargraphOn = false;
  bool BigGraphOn = false;
  bool MonitorInRW = false;
  int16_t TimerInterval = 0;
  int16_t GraphType = 0;

  // Last measurement per channel: 0 Local, 1 Remote1, 2 Remote2 (degrees C), 3 Fan1, 4 Fan2
  // (RPM), 5 THERM on-time (percent).
  std::array<float, 6> Readings{};
  bool VisualSetUp = false;

  // Data log.
  bool Logging = false;
  std::array<bool, 6> LogChannels{};
  int32_t LogInterval = 0;
  int32_t NumLogs = 0;
  int32_t LogCount = 0;
  int32_t LogStart = 0;
  std::string LogLine;
  std::string LogFileName;
  // The running log's file, its own handle; null while no log runs.
  std::unique_ptr<DataLogFile> LogFile;
};

}  // namespace qmt
