#pragma once

#include <string>
#include <string_view>

namespace valdoria {

// Value of a decimal number already known to have the shape [sign] digits[.digits][e[sign]digits]
// (at least one digit in the mantissa). Independent of the C locale; a magnitude beyond double
// range gives a signed infinity, one below it a signed zero.
double DecimalToDouble(std::string_view number);

// The 15-significant-digit decimal form of a finite, non-zero magnitude: exactly 15 digits
// (first one non-zero) and the exponent of the first digit, value = 0.d1d2… × 10^(exponent + 1).
// Within 6·10⁻¹⁵ of the largest double the digits are those of the largest 15-digit decimal
// below it, so that the form reads back as a finite number.
struct SignificantDigits {
  std::string digits;
  int exponent = 0;
};
SignificantDigits FifteenDigits(double magnitude);

}  // namespace valdoria
