#pragma once

#include <QDateTime>
#include <QLocale>
#include <string>

namespace platform {

// A date and time for a file line, in the locale's general form: its short date, a blank, then
// its long time without the time zone. When that text holds a character the files' 8-bit code
// page cannot hold, the same moment as yyyy-MM-dd HH:mm:ss.
std::string DateTimeText(const QDateTime& when, const QLocale& locale);

// The current date and time as text, in the same form.
std::string CurrentDateTimeText(const QLocale& locale);

}  // namespace platform
