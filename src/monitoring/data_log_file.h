#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace qmt {

// The header line's text after its leading TAB: each logged channel's name and a TAB, except
// after "THERM%".
std::string LogHeaderText(const std::array<bool, 6>& channels);
// One entry: the elapsed seconds rounded to 3 decimals with a leading blank, a TAB, then each
// logged value with its unit and a TAB, except after THERM%'s "%".
std::string LogEntryText(double elapsed, const std::array<bool, 6>& channels,
                         const std::array<float, 6>& readings);

// The open data log. It has its own handle, so other files the program reads or writes during a
// log never touch it. Every line reaches the operating system as it is written: a crash or a
// kill after an entry loses nothing before it.
class DataLogFile {
 public:
  // Creates the file, replacing an existing one; check is_open().
  explicit DataLogFile(const std::string& path);
  ~DataLogFile();
  DataLogFile(const DataLogFile&) = delete;
  DataLogFile& operator=(const DataLogFile&) = delete;

  bool is_open() const { return file_ != nullptr; }
  // Writes the text in the 8-bit code page, then CR LF, and flushes; false on any error.
  bool WriteLine(std::string_view utf8);
  // False when the last buffered bytes could not be written.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace qmt
