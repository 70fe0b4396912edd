#include "platform/ui/locale_text.h"

namespace platform {

std::string DateTimeText(const QDateTime& when, const QLocale& locale) {
  // One format for both halves, so that a time-zone field names the zone of the date and time given.
  const QString format = locale.dateFormat(QLocale::ShortFormat) + QChar(' ') + locale.timeFormat(QLocale::LongFormat);
  return locale.toString(when, format).toStdString();
}

std::string CurrentDateTimeText(const QLocale& locale) { return DateTimeText(QDateTime::currentDateTime(), locale); }

}  // namespace platform
