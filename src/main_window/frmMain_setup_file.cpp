#include <fstream>
#include <optional>
#include <string>

#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "platform/ui/locale_text.h"
#include "registers/text_file_reader.h"
#include "run.h"

namespace qmt {

namespace {

constexpr int kSavedSlots = 52;
constexpr const char* kSetupFilter = "Text Files (*.sav)|*.sav";

std::string TwoHexDigits(int32_t value) {
  std::string digits = platform::HexText(value);
  return digits.size() < 2 ? "0" + digits : digits;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Two hexadecimal digits at the position, or nothing when they are not both there.
std::optional<int32_t> HexField(const std::string& line, size_t at) {
  if (line.size() < at + 2 || !IsHexDigit(line[at]) || !IsHexDigit(line[at + 1])) return std::nullopt;
  return platform::RoundToWhole<int32_t>(platform::LeadingHex(line.substr(at, 2)));
}

// The line up to its line feed (or the end of the file), without the line feed and a CR before it.
std::string ReadLine(TextFileReader& file) {
  std::string line;
  while (!file.AtEnd()) {
    const std::string c = file.ReadChars(1);
    if (c == "\n") break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// Reads up to and including the first lower-case "x", where the data starts; false when the file
// holds none. Counts the line feeds passed on the way.
bool SkipToData(TextFileReader& file, int& line_feeds) {
  line_feeds = 0;
  while (!file.AtEnd()) {
    const std::string c = file.ReadChars(1);
    if (c == "x") return true;
    if (c == "\n") ++line_feeds;
  }
  return false;
}

}  // namespace

void frmMain::cmdSaveRegs_Click() {
  platform::UserInterface& ui = run_.platform.ui;
  const std::string path = ui.ShowSave({kSetupFilter, "", run_.platform.program_folder, ""});
  if (path.empty()) return;

  const std::string crlf = "\r\n";
  std::string text = run_.link.DeviceType + " Evaluation Software" + crlf + crlf + "Saved: " +
                     platform::CurrentDateTimeText(run_.platform.locale) + crlf + crlf + "Address, Data" + crlf;
  for (int slot = 0; slot < kSavedSlots; ++slot) {
    const RegEntry& entry = run_.regs.RegMap[static_cast<size_t>(slot)];
    const int16_t value = run_.link.ReadRegister(entry.Address);
    if (value == entry.DefaultValue) continue;
    text += "0x" + TwoHexDigits(entry.Address) + ", 0x" + TwoHexDigits(value) + "\t// " +
            entry.Description + crlf;
  }
  text += crlf;

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    ui.MessageBox("Cannot create the file " + path, platform::MsgIcon::Exclamation,
                  platform::MsgButtons::Ok, "");
    return;
  }
  const std::string ansi = platform::ToAnsi(text);
  file.write(ansi.data(), static_cast<std::streamsize>(ansi.size()));
  file.close();
  if (file.fail()) {
    ui.MessageBox("Cannot write the file " + path, platform::MsgIcon::Exclamation,
                  platform::MsgButtons::Ok, "");
  }
}

void frmMain::cmdRecallRegs_Click() {
  platform::UserInterface& ui = run_.platform.ui;
  const std::string path = ui.ShowOpen({kSetupFilter, "", run_.platform.program_folder, ""});
  if (path.empty()) return;
  auto tell = [&](const std::string& text) {
    ui.MessageBox(text, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "");
  };

  // Counting pass: the data lines run from the first "x" to the last line that is not empty, so
  // a file without its final empty line or its final line feed still counts every data line.
  int count = 0;
  try {
    TextFileReader file(path);
    int header_lines = 0;
    if (SkipToData(file, header_lines)) {
      int lines = 0;
      do {
        ++lines;
        if (!IsBlank(ReadLine(file))) count = lines;
      } while (!file.AtEnd());
    }
  } catch (const TextFileError&) {
    tell("Cannot open the file " + path);
    return;
  }
  if (count == 0) {
    tell("The file " + path + " holds no register data");
    return;
  }

  // Apply pass: each line is checked as a whole before its register is written, so a short or
  // damaged line stops here instead of shifting the columns of the lines after it.
  try {
    TextFileReader file(path);
    int line_number = 0;
    SkipToData(file, line_number);
    ++line_number;
    for (int i = 0; i < count; ++i, ++line_number) {
      // The first line's "0x" was read while looking for the data.
      const std::string line = (i == 0 ? "0x" : "") + ReadLine(file);
      const bool framed =
          line.size() >= 10 && line.compare(0, 2, "0x") == 0 && line.compare(4, 4, ", 0x") == 0;
      const std::optional<int32_t> address = framed ? HexField(line, 2) : std::nullopt;
      const std::optional<int32_t> value = framed ? HexField(line, 8) : std::nullopt;
      if (!address || !value) {
        tell("Line " + std::to_string(line_number) + " of the file " + path +
             " is not a register line (0xhh, 0xhh); the recall stopped there");
        return;
      }
      run_.link.WriteRegister(*address, *value);
    }
  } catch (const TextFileError&) {
    tell("Cannot read the file " + path);
  }
}

}  // namespace qmt
