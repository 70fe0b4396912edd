/*
 * Tests a forward-only text reader that hands out characters unchanged, line ends included, and
 * can skip to just after the next line feed. Each test opens the same small fixture, whose three
 * lines are read or skipped in turn until AtEnd.
 */
#include "registers/text_file_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qmt::TextFileError;
using qmt::TextFileReader;

// "0x2abc\r\nx\ry\r\ntail\r\n": a lone CR inside the second line does not end it.
const std::string kFixture = std::string(QMT_FIXTURES_DIR) + "/reader_crlf.txt";

TEST(TextFileReader, ReadsCharactersExactlyAsTheyStand) {
  TextFileReader f(kFixture);
  EXPECT_EQ(f.ReadChars(0), "");
  // Zero and negative counts give an empty string and consume nothing: the next read still starts
  // at the first character.
  EXPECT_EQ(f.ReadChars(-5), "");
  EXPECT_EQ(f.ReadChars(3), "0x2");
  EXPECT_EQ(f.ReadChars(5), "abc\r\n");
  EXPECT_EQ(f.ReadChars(5), "x\ry\r\n");
  EXPECT_EQ(f.ReadChars(6), "tail\r\n");
  EXPECT_TRUE(f.AtEnd());
  EXPECT_THROW(f.ReadChars(1), TextFileError);
}

TEST(TextFileReader, SkipLineStopsJustAfterTheLineFeed) {
  TextFileReader f(kFixture);
  EXPECT_EQ(f.ReadChars(1), "0");
  f.SkipLine();
  EXPECT_EQ(f.ReadChars(1), "x");
  f.SkipLine();  // past the lone CR
  EXPECT_EQ(f.ReadChars(2), "ta");
  f.SkipLine();
  EXPECT_TRUE(f.AtEnd());
  EXPECT_THROW(f.SkipLine(), TextFileError);
}

TEST(TextFileReader, ReadingPastTheEndRaisesAnError) {
  TextFileReader f(kFixture);
  f.SkipLine();
  f.SkipLine();
  EXPECT_FALSE(f.AtEnd());
  // After two skips six characters are left, "tail" with CR and LF, so asking for seven throws
  // instead of returning a short string.
  EXPECT_THROW(f.ReadChars(7), TextFileError);
}

TEST(TextFileReader, CountsLinesUntilTheEnd) {
  TextFileReader f(kFixture);
  int lines = 0;
  while (!f.AtEnd()) {
    ++lines;
    f.SkipLine();
  }
  EXPECT_EQ(lines, 3);
}

TEST(TextFileReader, EachReaderHasItsOwnPosition) {
  TextFileReader a(kFixture);
  TextFileReader b(kFixture);
  a.SkipLine();
  EXPECT_EQ(b.ReadChars(3), "0x2");
  EXPECT_EQ(a.ReadChars(1), "x");
}

TEST(TextFileReader, AMissingFileIsAnError) {
  EXPECT_THROW(TextFileReader(std::string(QMT_FIXTURES_DIR) + "/no_such_file.sav"), TextFileError);
}

}  // namespace
