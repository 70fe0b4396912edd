#include "platform/convert.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform {

namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

double HexNumber(std::string_view digits_text) {
  uint64_t value = 0;
  int digits = 0;
  for (char c : digits_text) {
    const int d = HexDigit(c);
    if (d < 0) break;
    value = value * 16 + static_cast<uint64_t>(d);
    ++digits;
    // Beyond eight digits the number fits no field; it is kept whole, never wrapped.
    if (digits > 15) break;
  }
  if (digits <= 4) return static_cast<int16_t>(static_cast<uint16_t>(value));
  if (digits <= 8) return static_cast<int32_t>(static_cast<uint32_t>(value));
  return static_cast<double>(value);
}

// Every conversion between numbers and text goes through std::from_chars and std::to_chars,
// which take no locale: a point stays the decimal separator whatever LC_NUMERIC says.

// The largest double whose 15-digit text does not read back as infinity; above it the text is
// rounded toward zero.
constexpr double kLargestFifteenDigits = 1.79769313486231e308;

std::string FormatSignificant(double value, int digits) {
  if (value == 0 || std::isnan(value)) return "0";
  if (digits == 15 && std::isfinite(value) && std::fabs(value) > kLargestFifteenDigits)
    return value < 0 ? "-1.79769313486231E+308" : "1.79769313486231E+308";
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string text = UpperCase(std::string_view(buffer, static_cast<size_t>(r.ptr - buffer)));  // "1E+15", "INF"
  // "0.5" -> ".5", "-0.25" -> "-.25"
  if (text.starts_with("0.")) text.erase(0, 1);
  else if (text.starts_with("-0.")) text.erase(1, 1);
  return text;
}

// A number that is not negative shows a blank where the minus sign would be.
std::string WithSignPlace(std::string text) { return text[0] == '-' ? text : " " + text; }

}  // namespace

double LeadingNumber(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsSkipped(c)) compact.push_back(c);
  if (compact.size() >= 2 && compact[0] == '&' && (compact[1] == 'H' || compact[1] == 'h'))
    return HexNumber(std::string_view(compact).substr(2));

  // Collect the longest prefix of the form [sign] digits [. digits] [E|D [sign] digits], and the
  // power of ten of its first significant digit, which tells an overflow from an underflow.
  std::string number;
  size_t i = 0;
  bool negative = false;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) negative = compact[i++] == '-';
  bool any_digit = false;
  long long magnitude = 0;
  bool significant = false;
  while (i < compact.size() && IsDigit(compact[i])) {
    if (compact[i] != '0') significant = true;
    if (significant) ++magnitude;
    number.push_back(compact[i++]);
    any_digit = true;
  }
  if (i < compact.size() && compact[i] == '.') {
    number.push_back(compact[i++]);
    while (i < compact.size() && IsDigit(compact[i])) {
      if (!significant && compact[i] != '0') significant = true;
      if (!significant) --magnitude;
      number.push_back(compact[i++]);
      any_digit = true;
    }
  }
  if (!any_digit) return 0;
  if (i < compact.size() && (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
    size_t j = i + 1;
    const bool exp_negative = j < compact.size() && compact[j] == '-';
    if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) ++j;
    if (j < compact.size() && IsDigit(compact[j])) {
      number.push_back('E');
      if (exp_negative) number.push_back('-');
      long long exponent = 0;
      for (; j < compact.size() && IsDigit(compact[j]); ++j) {
        number.push_back(compact[j]);
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (compact[j] - '0');
      }
      magnitude += exp_negative ? -exponent : exponent;
    }
  }
  double value = 0;
  const std::from_chars_result r = std::from_chars(number.data(), number.data() + number.size(), value);
  // Out of range leaves the value alone: too large reads as infinity, too small as 0.
  if (r.ec == std::errc::result_out_of_range) value = magnitude > 0 ? HUGE_VAL : 0.0;
  if (negative) value = -value;
  return value == 0 ? 0.0 : value;  // no negative zero
}

double LeadingHex(std::string_view text) {
  std::string with_prefix = "&H";
  with_prefix.append(text);
  return LeadingNumber(with_prefix);
}

template <class T>
std::optional<T> RoundToWhole(double value) {
  if (std::isnan(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // default rounding: half to even
  // The bound above is max + 1, which a double holds exactly; a 64-bit max itself rounds up
  // to 2^63 as a double, and converting that would be undefined.
  if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
      rounded >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
    return std::nullopt;
  return static_cast<T>(rounded);
}

template std::optional<int16_t> RoundToWhole<int16_t>(double);
template std::optional<int32_t> RoundToWhole<int32_t>(double);
template std::optional<int64_t> RoundToWhole<int64_t>(double);
template std::optional<uint8_t> RoundToWhole<uint8_t>(double);

double RoundDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  if (!std::isfinite(scaled)) return value;
  const double rounded = std::nearbyint(scaled) / scale;
  return rounded == 0 ? 0.0 : rounded;
}

std::string DecimalText(double value) { return FormatSignificant(value, 15); }
std::string DecimalText(float value) { return FormatSignificant(static_cast<double>(value), 7); }

std::string DecimalTextBlank(double value) { return WithSignPlace(DecimalText(value)); }
std::string DecimalTextBlank(float value) { return WithSignPlace(DecimalText(value)); }

std::string HexText(int64_t value) {
  const uint64_t bits = value < 0 ? static_cast<uint64_t>(static_cast<uint32_t>(value)) : static_cast<uint64_t>(value);
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
  return UpperCase(std::string_view(buffer, static_cast<size_t>(r.ptr - buffer)));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t code = 0;
    size_t len = 1;
    if (c < 0x80) code = c;
    else if ((c & 0xE0) == 0xC0) { code = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { code = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { code = c & 0x07; len = 4; }
    else { out.push_back('?'); ++i; continue; }
    if (i + len > utf8.size()) { out.push_back('?'); break; }
    bool valid = true;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) { valid = false; break; }
      code = (code << 6) | (cc & 0x3F);
    }
    if (!valid) { out.push_back('?'); ++i; continue; }
    out.push_back(code < 0x100 ? static_cast<char>(code) : '?');
    i += len;
  }
  return out;
}

std::string FromAnsi(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool FitsAnsi(std::string_view utf8) { return FromAnsi(ToAnsi(utf8)) == utf8; }

}  // namespace platform
