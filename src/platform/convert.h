#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Number and text conversions shared by every window, in one place. None of them follows the
// C library's locale: a decimal point is always a point.
namespace platform {

// The leading number of a text: blanks, tabs and line feeds anywhere are skipped; then an
// optional sign, digits with at most one point and an optional exponent (E or D); reading
// stops at the first other character; no number gives 0. "&H" starts a hexadecimal number:
// up to four digits read as 16-bit signed ("&HFFFF" is -1), five to eight as 32-bit signed.
double LeadingNumber(std::string_view text);

// The leading number of "&H" + text: how the address and hexadecimal boxes are read.
double LeadingHex(std::string_view text);

// Rounds half to even; a result outside T's range (or not a number) is an overflow: nullopt.
template <class T>
std::optional<T> RoundToWhole(double value);

// Rounds to the given number of decimals, halves to even.
double RoundDecimals(double value, int decimals);

// Decimal text: ".5", "-.25", "12", no "-0"; at most 15 significant digits. Near the largest
// double the text rounds toward zero, so that it reads back as a finite number.
std::string DecimalText(double value);
// The same for a single-precision value: at most 7 significant digits.
std::string DecimalText(float value);
// Decimal text with one blank in front of a number that is not negative (" .5", "-.25").
std::string DecimalTextBlank(double value);
std::string DecimalTextBlank(float value);

// Upper-case hexadecimal digits, no prefix, no leading zeros; a negative number shows its
// 32-bit two's complement.
std::string HexText(int64_t value);

// Upper-case copy of an ASCII text.
std::string UpperCase(std::string_view text);

// Text in the system's 8-bit code page (Latin-1): "°" becomes the single byte 0xB0. A character
// outside the code page becomes "?".
std::string ToAnsi(std::string_view utf8);
// Latin-1 bytes back to the UTF-8 text the program works in.
std::string FromAnsi(std::string_view ansi);
// Whether ToAnsi keeps every character of the text.
bool FitsAnsi(std::string_view utf8);

extern template std::optional<int16_t> RoundToWhole<int16_t>(double);
extern template std::optional<int32_t> RoundToWhole<int32_t>(double);
extern template std::optional<int64_t> RoundToWhole<int64_t>(double);
extern template std::optional<uint8_t> RoundToWhole<uint8_t>(double);

}  // namespace platform
