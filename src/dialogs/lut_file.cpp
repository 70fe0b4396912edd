#include "dialogs/lut_file.h"

#include <cmath>
#include <fstream>
#include <optional>

#include "platform/convert.h"
#include "registers/text_file_reader.h"

namespace qmt {

namespace {

constexpr const char* kCrLf = "\r\n";

// Reads up to and including the next ";".
std::string ReadToSemicolon(TextFileReader& file) {
  std::string text;
  while (text.empty() || text.back() != ';') text += file.ReadChars(1);
  return text;
}

// The leading number of a piece of a point line. Carriage returns count as blanks, so a blank
// line before a point does not turn its temperature into 0.
double PieceNumber(std::string piece) {
  std::erase(piece, '\r');
  return platform::LeadingNumber(piece);
}

}  // namespace

std::string LutFileText(const LutPoints& points, const std::string& saved) {
  std::string text = std::string("QMT4472 Look-up Table Data") + kCrLf + kCrLf + "Saved: " + saved + kCrLf +
                     kCrLf + "Temperature, RPM;" + kCrLf;
  for (const LutPoint& p : points) text += p.temperature + ", " + p.rpm + ";" + kCrLf;
  return text + kCrLf;
}

void WriteLutFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw LutFileError("Cannot create the file " + path);
  const std::string ansi = platform::ToAnsi(text);
  file.write(ansi.data(), static_cast<std::streamsize>(ansi.size()));
  file.close();
  if (file.fail()) throw LutFileError("Cannot write the file " + path);
}

LutPoints ReadLutFile(const std::string& path) {
  std::array<std::string, 8> lines;
  {
    std::optional<TextFileReader> file;
    try {
      file.emplace(path);
    } catch (const TextFileError&) {
      throw LutFileError("Cannot open the file " + path);
    }
    size_t point = 0;
    try {
      ReadToSemicolon(*file);
      file->SkipLine();
      for (; point < lines.size(); ++point) {
        lines[point] = ReadToSemicolon(*file);
        // The last point needs no line end after it: its ";" completes the table.
        if (point + 1 < lines.size()) file->SkipLine();
      }
    } catch (const TextFileError&) {
      throw LutFileError("The file " + path + " ends before lookup point " + std::to_string(point + 1) +
                         "; nothing was loaded");
    }
  }

  LutPoints points;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "Lookup point " + std::to_string(i + 1) + " of the file " + path;
    const size_t comma = lines[i].find(',');
    if (comma == std::string::npos)
      throw LutFileError(where + " has no comma between its temperature and its speed; nothing was loaded");
    // A third or later piece plays no part.
    const size_t next = lines[i].find(',', comma + 1);
    const double temperature = PieceNumber(lines[i].substr(0, comma));
    const double rpm = PieceNumber(lines[i].substr(comma + 1, next == std::string::npos ? next : next - comma - 1));
    if (!std::isfinite(temperature) || !std::isfinite(rpm))
      throw LutFileError(where + " holds a number too large to read; nothing was loaded");
    points[i] = {LutNumberText(temperature), LutNumberText(rpm)};
  }
  return points;
}

std::string LutNumberText(double value) {
  // A point whatever the locale: Apply reads the box with a point and Save writes it as shown, so
  // a comma here would come back from the next load as two numbers.
  return platform::DecimalText(value);
}

}  // namespace qmt
