#pragma once

#include <QDateTime>
#include <QLocale>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/locale_text.h"

namespace testing_support {

// A file of tests/fixtures by name.
inline std::string Fixture(const std::string& name) { return std::string(QMT_FIXTURES_DIR) + "/" + name; }

// A whole file's bytes as they stand, CR and LF included; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text with the date and time after the first `label` ("Saved: ", "Started At: ") up to the
// line end replaced by the fixtures' "01/01/2000 00:00:00", once it is found to be the current
// date and time as the locale writes it (a few seconds back allowed for a slow machine).
// Otherwise the result says what the line held, so the comparison with a fixture fails and shows it.
inline std::string WithFixedDateTime(const std::string& text, const std::string& label, const QLocale& locale) {
  const size_t from = text.find(label);
  const size_t at = from == std::string::npos ? from : from + label.size();
  const size_t end = at == std::string::npos ? at : text.find("\r\n", at);
  if (end == std::string::npos) return "no line " + label + " in: " + text;
  const std::string written = text.substr(at, end - at);
  const QDateTime now = QDateTime::currentDateTime();
  for (int back = 0; back <= 10; ++back)
    if (written == platform::DateTimeText(now.addSecs(-back), locale))
      return text.substr(0, at) + "01/01/2000 00:00:00" + text.substr(end);
  return label + written + " is not the current date and time, " + platform::DateTimeText(now, locale) +
         ", in: " + text;
}

}  // namespace testing_support
