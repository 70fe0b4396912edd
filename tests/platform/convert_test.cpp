/*
 * Checks the conversions between numbers and text: reading a number from the start of a text,
 * rounding, writing decimal and hex text, and changing between UTF-8 and a one-byte code page. The
 * fixture puts a number locale in force before each test body and drops it afterwards, so the same
 * expectations are held under a decimal point and a decimal comma. Some tests go both ways,
 * writing a number and reading the text back.
 */
#include "platform/convert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

#include "support/numeric_locale.h"

namespace {

using platform::LeadingNumber;

// Every conversion runs once in the C locale and once with the C library's number locale set to
// one that writes decimals with a comma: the results are the same.
struct NumericLocaleCase {
  const char* name;
  // What the C library must write between whole and fraction while the locale is in force; SetUp
  // uses it to prove that the switch worked.
  const char* decimal_point;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct;
// without it a failure would print raw bytes.
void PrintTo(const NumericLocaleCase& c, std::ostream* os) { *os << c.name; }

class Conversions : public testing::TestWithParam<NumericLocaleCase> {
 protected:
  void SetUp() override {
    locale_.emplace(GetParam().name);
    // A fatal failure in SetUp skips the test body. Without this check a machine lacking the comma
    // locale would run the C locale twice and pass.
    ASSERT_TRUE(locale_->InEffect(GetParam().decimal_point));
  }
  void TearDown() override { locale_.reset(); }

 private:
  // Optional so that the scope can start in SetUp and end in TearDown.
  std::optional<testing_support::ScopedNumericLocale> locale_;
};

INSTANTIATE_TEST_SUITE_P(Locales, Conversions,
                         testing::Values(NumericLocaleCase{"C", "."},
                                         NumericLocaleCase{testing_support::kCommaLocale, ","}),
                         [](const testing::TestParamInfo<NumericLocaleCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // decimal point itself cannot serve as the name.
                           return std::string(info.param.decimal_point) == "." ? "PointLocale" : "CommaLocale";
                         });

TEST_P(Conversions, LeadingNumberReadsTheNumberAtTheStartOfTheText) {
  // Blanks inside the number are skipped, D works as an exponent letter like E, and reading stops
  // at the first character that does not fit. Hex of four digits is a signed 16-bit value, so
  // &HFFFF is -1, while &H10000 is 65536 and eight F digits are -1 again. A comma ends the number
  // in both locales. Overflow is judged on the whole value: 1000E305 and 0.0001E312 are both
  // 1e308, but 1E400 is infinite.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"", 0},          {"abc", 0},       {"12", 12},        {"  1 2 ", 12},   {"\t-3.5x", -3.5},
      {"250 ms", 250},  {"12.5", 12.5},   {"1.2.3", 1.2},    {".5", 0.5},      {"-.25", -0.25},
      {"1E3", 1000},    {"1d2", 100},     {"2e", 2},         {"+7", 7},        {"-", 0},
      {"&HFF", 255},    {"&HFFFF", -1},   {"&H7FFF", 32767}, {"&H10000", 65536},
      {"&HFFFFFFFF", -1}, {"&H3dh", 0x3D}, {"&H", 0},        {"&Hxyz", 0},     {"1\r2", 1},
      {"30,5", 30},     {"1E400", HUGE_VAL}, {"-1D400", -HUGE_VAL}, {"1E-400", 0},  {"-1E-400", 0},
      {"0.001E-322", 9.8813129168249309e-324}, {"1000E305", 1e308}, {"0.0001E312", 1e308},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST_P(Conversions, LeadingNumberHexBoxesReadWithThePrefixAdded) {
  // The final H is no hex digit and just ends the number.
  EXPECT_EQ(platform::LeadingHex("3DH"), 0x3D);
  EXPECT_EQ(platform::LeadingHex(""), 0);
  // Four digits again make a signed 16-bit value, and small letters count as digits.
  EXPECT_EQ(platform::LeadingHex("ffff"), -1);
  EXPECT_EQ(platform::LeadingHex("100"), 256);
}

TEST_P(Conversions, RoundToWholeHalvesGoToTheEvenNeighbourAndOverflowIsReported) {
  EXPECT_EQ(platform::RoundToWhole<int32_t>(2.5), 2);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(3.5), 4);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(-2.5), -2);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(127.5), 128);
  // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the even
  // 32768 and does not, and -32768.5 goes to -32768 and does.
  EXPECT_EQ(platform::RoundToWhole<int16_t>(32767.4), 32767);
  EXPECT_EQ(platform::RoundToWhole<int16_t>(32767.5), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int16_t>(-32768.5), -32768);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(3e9), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<uint8_t>(-1), std::nullopt);
  // 255.5 lies between 255 and 256 and goes to the even 256, one too many for a byte.
  EXPECT_EQ(platform::RoundToWhole<uint8_t>(255.5), std::nullopt);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(2147483647.4), 2147483647);
  EXPECT_EQ(platform::RoundToWhole<int32_t>(2147483647.5), std::nullopt);
  // 2^63 is one past the 64-bit range (a double cannot hold 2^63 - 1).
  EXPECT_EQ(platform::RoundToWhole<int64_t>(9223372036854775808.0), std::nullopt);
  // The lower end is itself a power of two, so a double holds it exactly and it must be accepted.
  EXPECT_EQ(platform::RoundToWhole<int64_t>(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
  // 2^63 - 1024, the largest double below 2^63.
  EXPECT_EQ(platform::RoundToWhole<int64_t>(9223372036854774784.0), 9223372036854774784);
}

TEST_P(Conversions, RoundDecimalsHalvesGoToTheEvenNeighbour) {
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(191.967665, 2), 191.97);
  // 0.125 and 0.375 are exact in binary, so these are real halves: 12.5 goes to 12 and 37.5 to 38.
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(0.125, 2), 0.12);
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(0.375, 2), 0.38);
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(1.0005, 3), 1.0);  // 1.0005 is below the half in binary
  EXPECT_DOUBLE_EQ(platform::RoundDecimals(-0.004, 2), 0.0);
}

TEST_P(Conversions, DecimalTextMatchesTheSystemNumberFormat) {
  struct Case {
    double value;
    const char* plain;
    // A number that is not negative gets a blank where the minus sign would stand.
    const char* blank;
  } cases[] = {
      {0, "0", " 0"},           {0.5, ".5", " .5"},          {-0.25, "-.25", "-.25"},
      {12, "12", " 12"},        {-0.0, "0", " 0"},           {1200, "1200", " 1200"},
      {25.13, "25.13", " 25.13"}, {1e15, "1E+15", " 1E+15"},  {0.00001, "1E-05", " 1E-05"},
      {123.456, "123.456", " 123.456"}, {-1.5e-7, "-1.5E-07", "-1.5E-07"},
      {HUGE_VAL, "INF", " INF"},
  };
  // The table fixes the format: no zero before the point, no sign on negative zero, and exponents
  // with a sign and at least two digits.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DecimalText(c.value), c.plain) << c.value;
    EXPECT_EQ(platform::DecimalTextBlank(c.value), c.blank) << c.value;
  }
}

TEST_P(Conversions, DecimalTextSinglePrecisionShowsSevenSignificantDigits) {
  // The float argument selects the seven-digit form: 50.196078... is cut to 50.19608.
  EXPECT_EQ(platform::DecimalText(128.0f / 2.55f), "50.19608");
  EXPECT_EQ(platform::DecimalText(191.97f), "191.97");
  EXPECT_EQ(platform::DecimalText(-64.0f), "-64");
  EXPECT_EQ(platform::DecimalTextBlank(0.37f), " .37");
}

TEST_P(Conversions, DecimalTextOfAFiniteNumberReadsBackAsAFiniteNumber) {
  // Rounded to 15 digits, DBL_MAX would end in 232, which is above the largest double and would
  // read back as infinity. The text therefore ends in 231.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {DBL_MAX, "1.79769313486231E+308"},
      {-DBL_MAX, "-1.79769313486231E+308"},
      {1.7976931348623149e308, "1.79769313486231E+308"},
      {1.79769313486231e308, "1.79769313486231E+308"},
      {1.7976931348622e308, "1.7976931348622E+308"},
      {DBL_MIN, "2.2250738585072E-308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {-std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-324"},
  };
  for (const Case& c : cases) {
    const std::string text = platform::DecimalText(c.value);
    EXPECT_EQ(text, c.text);
    const double back = LeadingNumber(text);
    EXPECT_TRUE(std::isfinite(back)) << text;
    // For the smallest denormals the product underflows to 0, so those must read back exactly.
    EXPECT_LE(std::fabs(back - c.value), std::fabs(c.value) * 1e-14) << text;
  }

  struct SingleCase {
    float value;
    const char* text;
  } single_cases[] = {
      {FLT_MAX, "3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {FLT_MIN, "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const SingleCase& c : single_cases) {
    const std::string text = platform::DecimalText(c.value);
    EXPECT_EQ(text, c.text);
    const double back = LeadingNumber(text);
    // Read back into single precision, where a value beyond the largest would not fit.
    ASSERT_LE(std::fabs(back), FLT_MAX) << text;
    EXPECT_TRUE(std::isfinite(static_cast<float>(back))) << text;
    EXPECT_LE(std::fabs(static_cast<float>(back) - c.value), std::fabs(c.value) * 1e-6f) << text;
  }
}

TEST_P(Conversions, HexTextUpperCaseWithoutPrefixOrLeadingZeros) {
  EXPECT_EQ(platform::HexText(0), "0");
  EXPECT_EQ(platform::HexText(0x3D), "3D");
  EXPECT_EQ(platform::HexText(5), "5");
  EXPECT_EQ(platform::HexText(255), "FF");
  // Negative numbers appear as their 32-bit two's complement pattern.
  EXPECT_EQ(platform::HexText(-1), "FFFFFFFF");
}

TEST_P(Conversions, AnsiTextDegreeSignIsOneByte) {
  // The literals are split because C is a hex digit and would otherwise be taken into the escape
  // before it.
  EXPECT_EQ(platform::ToAnsi("25.1\xC2\xB0" "C"), std::string("25.1\xB0" "C"));
  EXPECT_EQ(platform::FromAnsi("\xB0"), "\xC2\xB0");
  EXPECT_EQ(platform::ToAnsi("\xE2\x82\xAC"), "?");  // the euro sign is not in Latin-1
}

// A text fits the code page exactly when ToAnsi loses none of it.
TEST_P(Conversions, AnsiTextFitsUpToTheLastLatin1Character) {
  // A plain question mark fits, although ToAnsi also writes one for a character it cannot hold, so
  // finding one in the output proves no loss.
  struct Case {
    const char* utf8;
    bool fits;
  } cases[] = {
      {"19.12.26 17:18:32", true},
      {"?", true},
      {"\xC3\xBF", true},       // U+00FF
      {"\xC4\x80", false},      // U+0100
      {"\xE6\x99\x82", false},  // a CJK character
      {"\xF0\x9F\x98\x80", false},
      {"\xB0", false},           // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FitsAnsi(c.utf8), c.fits) << c.utf8;
}

}  // namespace
