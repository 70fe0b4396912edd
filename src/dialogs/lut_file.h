#pragma once

#include <array>
#include <stdexcept>
#include <string>

namespace qmt {

inline constexpr const char* kLutFilter = "Text Files (*.lut)|*.lut";
inline constexpr const char* kLutDefaultName = "LUT_Data";

// One lookup point as the two texts of its boxes.
struct LutPoint {
  std::string temperature;
  std::string rpm;
  bool operator==(const LutPoint&) const = default;
};
using LutPoints = std::array<LutPoint, 8>;

// Why a lookup-table file could not be written or read; the text is the user's message and
// names the file.
class LutFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole file: header, "Saved: " line, "Temperature, RPM;", one line per point with its
// texts as typed, and the final empty line; every line ends with CR LF.
std::string LutFileText(const LutPoints& points, const std::string& saved);

// Creates or replaces the file with the text in the 8-bit code page; nothing else is added.
void WriteLutFile(const std::string& path, const std::string& text);

// Reads the eight points of a lookup-table file, each as the leading numbers of its pieces
// before and after its first ",". The header counts up to the file's first ";", each point up to
// its own ";"; the wording plays no part. Every point is checked before any is returned, so a
// short or damaged file gives nothing but the error. The numbers are read with a point and
// shown as LutNumberText gives them.
LutPoints ReadLutFile(const std::string& path);

// How a loaded number shows in its box: decimal text, with a point under every locale, as in
// every other box (".5", "-.25").
std::string LutNumberText(double value);

}  // namespace qmt
