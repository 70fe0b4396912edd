#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qmt {

// Reading past the end of the file, or a file that cannot be opened.
class TextFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one open text file character by character, exactly as it stands (CR and LF
// included). Each file the program reads has its own reader.
class TextFileReader {
 public:
  // Throws TextFileError when the file cannot be opened.
  explicit TextFileReader(const std::string& path);

  // The next n characters (empty for n <= 0); throws TextFileError past the end.
  std::string ReadChars(int16_t n);
  // Reads and drops characters up to and including the next line feed.
  void SkipLine();
  // True when no character is left.
  bool AtEnd();

 private:
  std::ifstream file_;
};

}  // namespace qmt
