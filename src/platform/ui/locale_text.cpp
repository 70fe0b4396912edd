#include "platform/ui/locale_text.h"

namespace platform {

namespace {

// The locale's long time without its time-zone field: the desktop's own long time names no zone.
QString LongTimeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString kept;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QChar('\'')) quoted = !quoted;
    if (quoted || c != QChar('t')) kept += c;
  }
  return kept.simplified();
}

}  // namespace

std::string DateTimeText(const QDateTime& when, const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat) + QChar(' ') + LongTimeFormat(locale);
  return locale.toString(when, format).toStdString();
}

std::string CurrentDateTimeText(const QLocale& locale) { return DateTimeText(QDateTime::currentDateTime(), locale); }

}  // namespace platform
