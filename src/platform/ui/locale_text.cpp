#include "platform/ui/locale_text.h"

#include "platform/convert.h"

namespace platform {

namespace {

// Blanks and commas that only join one field to the next.
bool IsSeparator(QChar c) {
  return c.isSpace() || c == QChar(',') || c == QChar(0x060C) || c == QChar(0x3001) || c == QChar(0xFF0C);
}

QChar ClosingBracket(QChar c) {
  if (c == QChar('(')) return QChar(')');
  if (c == QChar('[')) return QChar(']');
  if (c == QChar(0xFF08)) return QChar(0xFF09);
  return QChar();
}

// The locale's long time without the fields the desktop's own long time leaves out: the time
// zone, with the brackets around it and the separator that only leads into it, and the flexible
// day period "B", which Qt would write as a letter (its "h" then gives the 24-hour clock).
QString LongTimeFormat(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == QChar('\'')) quoted = !quoted;
    if (quoted || (c != QChar('t') && c != QChar('B'))) {
      ++i;
      continue;
    }
    qsizetype from = i;
    qsizetype to = i;
    while (to < format.size() && format[to] == c) ++to;
    if (c == QChar('t')) {
      if (from > 0 && to < format.size() && !ClosingBracket(format[from - 1]).isNull() &&
          format[to] == ClosingBracket(format[from - 1])) {
        --from;
        ++to;
      }
      qsizetype before = from;
      while (before > 0 && IsSeparator(format[before - 1])) --before;
      if (before > 0) {
        from = before;
      } else {
        while (to < format.size() && IsSeparator(format[to])) ++to;  // the field came first
      }
    }
    format.remove(from, to - from);
    i = from;
  }
  return format;
}

}  // namespace

std::string DateTimeText(const QDateTime& when, const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat) + QChar(' ') + LongTimeFormat(locale);
  const std::string text = locale.toString(when, format).toStdString();
  if (FitsAnsi(text)) return text;
  return QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

std::string CurrentDateTimeText(const QLocale& locale) { return DateTimeText(QDateTime::currentDateTime(), locale); }

}  // namespace platform
