#include "platform/convert.h"

#include <gtest/gtest.h>

namespace {

using platform::LeadingNumber;

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"", 0},          {"abc", 0},       {"12", 12},        {"  1 2 ", 12},   {"\t-3.5x", -3.5},
      {"250 ms", 250},  {"12.5", 12.5},   {"1.2.3", 1.2},    {".5", 0.5},      {"-.25", -0.25},
      {"1E3", 1000},    {"1d2", 100},     {"2e", 2},         {"+7", 7},        {"-", 0},
      {"&HFF", 255},    {"&HFFFF", -1},   {"&H7FFF", 32767}, {"&H10000", 65536},
      {"&HFFFFFFFF", -1}, {"&H3dh", 0x3D}, {"&H", 0},        {"&Hxyz", 0},     {"1\r2", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LeadingNumber, HexBoxesReadWithThePrefixAdded) {
  EXPECT_EQ(platform::LeadingHex("3DH"), 0x3D);
  EXPECT_EQ(platform::LeadingHex(""), 0);
  EXPECT_EQ(platform::LeadingHex("ffff"), -1);
  EXPECT_EQ(platform::LeadingHex("100"), 256);
}

TEST(RoundToWhole, HalvesGoToTheEvenNeighbourAndOverflowIsReported) {
  EXPECT_EQ(platform::RoundToWhole<int32_t>(2.5), 2);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(3.5), 4);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(-2.5), -2);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(127.5), 128);
  EXPECT_EQ(platform::RoundToWhole<int16_t>(32767.4), 32767);
  EXPECT_EQ(platform::RoundToWhole<int16_t>(32767.5), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int16_t>(-32768.5), -32768);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(3e9), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<uint8_t>(-1), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<uint8_t>(255.5), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(2147483647.4), 2147483647);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(2147483647.5), std::nullopt);
  // 2^63 is one past the 64-bit range (a double cannot hold 2^63 - 1).
  EXPECT_EQ(platform::RoundToWhole<int64_t>(9223372036854775808.0), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int64_t>(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(platform::RoundToWhole<int64_t>(9223372036854774784.0), 9223372036854774784);
}

TEST(RoundDecimals, HalvesGoToTheEvenNeighbour) {
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(191.967665, 2), 191.97);
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(0.125, 2), 0.12);
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(0.375, 2), 0.38);
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(1.0005, 3), 1.0);  // 1.0005 is below the half in binary
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(-0.004, 2), 0.0);
}

TEST(DecimalText, MatchesTheSystemNumberFormat) {
  struct Case {
    double value;
    const char* plain;
    const char* blank;
  } cases[] = {
      {0, "0", " 0"},           {0.5, ".5", " .5"},          {-0.25, "-.25", "-.25"},
      {12, "12", " 12"},        {-0.0, "0", " 0"},           {1200, "1200", " 1200"},
      {25.13, "25.13", " 25.13"}, {1e15, "1E+15", " 1E+15"},  {0.00001, "1E-05", " 1E-05"},
      {123.456, "123.456", " 123.456"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DecimalText(c.value), c.plain) << c.value;
    EXPECT_EQ(platform::DecimalTextBlank(c.value), c.blank) << c.value;
  }
}

TEST(DecimalText, SinglePrecisionShowsSevenSignificantDigits) {
  EXPECT_EQ(platform::DecimalText(128.0f / 2.55f), "50.19608");
  EXPECT_EQ(platform::DecimalText(191.97f), "191.97");
  EXPECT_EQ(platform::DecimalText(-64.0f), "-64");
  EXPECT_EQ(platform::DecimalTextBlank(0.37f), " .37");
}

TEST(HexText, UpperCaseWithoutPrefixOrLeadingZeros) {
  EXPECT_EQ(platform::HexText(0), "0");
  EXPECT_EQ(platform::HexText(0x3D), "3D");
  EXPECT_EQ(platform::HexText(5), "5");
  EXPECT_EQ(platform::HexText(255), "FF");
  EXPECT_EQ(platform::HexText(-1), "FFFFFFFF");
}

TEST(AnsiText, DegreeSignIsOneByte) {
  EXPECT_EQ(platform::ToAnsi("25.1\xC2\xB0" "C"), std::string("25.1\xB0" "C"));
  EXPECT_EQ(platform::FromAnsi("\xB0"), "\xC2\xB0");
  EXPECT_EQ(platform::ToAnsi("\xE2\x82\xAC"), "?");  // the euro sign is not in Latin-1
}

}  // namespace
