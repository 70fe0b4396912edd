#include "platform/ui/locale_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeText, ShortDateThenLongTimeOfTheLocaleGiven) {
  const QDateTime when(QDate(2000, 1, 2), QTime(15, 4, 5), Qt::UTC);
  struct Case {
    QLocale locale;
    const char* text;
  } cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), "02.01.00 15:04:05"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "1/2/00 3:04:05 PM"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "02/01/2000 15:04:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DateTimeText(when, c.locale), c.text) << c.locale.name().toStdString();
}

}  // namespace
