/*
 * Builds the text lines of a data log and writes them to a file. Header and entries walk the same
 * channel table, so their columns line up only when both are given the same channel flags.
 */
#include "monitoring/data_log_file.h"

#include "platform/convert.h"

namespace qmt {

namespace {

struct LogChannel {
  const char* header;
  const char* unit;
};

constexpr std::array<LogChannel, 6> kLogChannels{{
    {"Local", "°C"},
    {"Remote1", "°C"},
    {"Remote2", "°C"},
    {"Fan1", "RPM"},
    {"Fan2", "RPM"},
    {"THERM%", "%"},
}};

constexpr size_t kLastChannel = kLogChannels.size() - 1;

}  // namespace

std::string LogHeaderText(const std::array<bool, 6>& channels) {
  std::string text;
  for (size_t k = 0; k < kLogChannels.size(); ++k) {
    if (!channels[k]) continue;
    text += kLogChannels[k].header;
    // The TAB depends on the channel's place in the table, not on whether another one follows:
    // with only Local and Fan1 logged, the text still ends in a TAB after "Fan1".
    if (k < kLastChannel) text += '\t';
  }
  return text;
}

std::string LogEntryText(double elapsed, const std::array<bool, 6>& channels,
                         const std::array<float, 6>& readings) {
  std::string text = platform::DecimalTextBlank(platform::RoundDecimals(elapsed, 3)) + '\t';
  for (size_t k = 0; k < kLogChannels.size(); ++k) {
    if (!channels[k]) continue;
    text += platform::DecimalText(readings[k]);
    text += kLogChannels[k].unit;
    if (k < kLastChannel) text += '\t';
  }
  return text;
}

DataLogFile::DataLogFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

DataLogFile::~DataLogFile() { Close(); }

bool DataLogFile::WriteLine(std::string_view utf8) {
  if (file_ == nullptr) return false;
  const std::string line = platform::ToAnsi(utf8) + "\r\n";
  return std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
}

bool DataLogFile::Close() {
  if (file_ == nullptr) return true;
  const bool ok = std::fclose(file_) == 0;
  // Cleared even when fclose fails, since the handle must not be used again; a second Close, such
  // as the destructor's, then just returns true.
  file_ = nullptr;
  return ok;
}

}  // namespace qmt
