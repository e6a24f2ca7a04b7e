#include "calc/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace valdoria {

double DecimalToDouble(std::string_view number) {
  bool negative = false;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  double value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the decimal magnitude.
    std::size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
      std::string exp(number.substr(e + 1));
      exponent = std::strtol(exp.c_str(), nullptr, 10);  // saturates at LONG_MAX/LONG_MIN
    }
    // Decimal magnitude: digits before the point, or minus the zeros right after it.
    std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    std::size_t lead = whole.find_first_not_of('0');
    long magnitude = 0;
    if (lead != std::string_view::npos) {
      magnitude = long(whole.size() - lead);
    } else {
      std::size_t first = fraction.find_first_not_of('0');
      magnitude = first == std::string_view::npos ? -long(fraction.size()) : -long(first);
    }
    exponent = std::clamp(exponent, -100000L, 100000L);
    bool huge = magnitude + exponent > 0;
    value = huge ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    value = 0;
  }
  (void)end;
  return negative ? -value : value;
}

SignificantDigits FifteenDigits(double magnitude) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
  // buffer: d.dddddddddddddde±XXX — the C locale may use another point character, so skip it
  // by position rather than by value.
  SignificantDigits result;
  result.digits.push_back(buffer[0]);
  const char* p = buffer + 2;
  while (*p >= '0' && *p <= '9') result.digits.push_back(*p++);
  result.exponent = std::atoi(p + 1);
  return result;
}

}  // namespace valdoria
