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

// One moment in each locale: no time-zone field, nor the brackets or separator that led into it;
// a locale whose text the files' Latin-1 cannot hold gives the same moment as yyyy-MM-dd HH:mm:ss.
TEST(DateTimeText, EachLocaleGivesALineTheFilesCanHold) {
  const QDateTime when(QDate(2026, 12, 19), QTime(17, 18, 32), Qt::UTC);
  struct Case {
    const char* locale;
    const char* text;
  } cases[] = {
      {"en_US", "12/19/26 5:18:32 PM"},
      {"de_DE", "19.12.26 17:18:32"},
      {"fr_FR", "19/12/2026 17:18:32"},
      {"tr_TR", "19.12.2026 17:18:32"},
      {"es_ES", "19/12/26 17:18:32"},          // "H:mm:ss (t)"
      {"zh_TW", "2026/12/19 17:18:32"},        // "Bh:mm:ss [t]": Qt writes no day period for B
      {"be_BY", "19.12.26 17:18:32"},          // "HH:mm:ss, t"
      {"sq_AL", "19.12.26 5:18:32 E PASDITES"},  // "h:mm:ss AP, t"
      {"ar_EG", "2026-12-19 17:18:32"},        // Arabic-Indic digits
      {"fa_IR", "2026-12-19 17:18:32"},        // Persian digits, "H:mm:ss (t)"
      {"ja_JP", "2026-12-19 17:18:32"},        // "H時mm分ss秒 t"
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::DateTimeText(when, QLocale(QString::fromLatin1(c.locale))), c.text) << c.locale;
}

}  // namespace
