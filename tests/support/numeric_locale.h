#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace testing_support {

// A locale that writes decimals with a comma; scripts/setup generates it.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Sets the C library's number locale for the lifetime of the object, as QApplication does from
// the user's environment, and then puts the previous one back.
class ScopedNumericLocale {
 public:
  explicit ScopedNumericLocale(const std::string& name)
      : name_(name), previous_(std::setlocale(LC_NUMERIC, nullptr)) {
    set_ = std::setlocale(LC_NUMERIC, name.c_str()) != nullptr;
  }
  ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  ScopedNumericLocale(const ScopedNumericLocale&) = delete;
  ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

  // Whether the locale is in effect with the given decimal separator. A missing locale is a
  // failure, never a skip, so that the tests under it cannot silently stop running.
  ::testing::AssertionResult InEffect(const char* decimal_point) const {
    if (!set_)
      return ::testing::AssertionFailure() << "the locale " << name_ << " is not installed (scripts/setup generates it)";
    const std::string shown = std::localeconv()->decimal_point;
    if (shown != decimal_point)
      return ::testing::AssertionFailure() << name_ << " writes decimals with \"" << shown << "\"";
    return ::testing::AssertionSuccess();
  }

 private:
  std::string name_;
  std::string previous_;
  bool set_ = false;
};

// The comma locale in effect for one test.
struct CommaLocale : ScopedNumericLocale {
  CommaLocale() : ScopedNumericLocale(kCommaLocale) {}
  ::testing::AssertionResult InEffect() const { return ScopedNumericLocale::InEffect(","); }
};

}  // namespace testing_support
