#pragma once

#include <QDateTime>
#include <QLocale>
#include <string>

namespace platform {

// A date and time in the locale's general form: its short date, a blank, then its long time.
std::string DateTimeText(const QDateTime& when, const QLocale& locale);

// The current date and time as text, in the same form.
std::string CurrentDateTimeText(const QLocale& locale);

}  // namespace platform
