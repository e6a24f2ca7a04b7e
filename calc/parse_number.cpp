#include "calc/parse_number.h"

#include <cstring>
#include <string>

#include "calc/decimal_text.h"

namespace valdoria {

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

double ParseNumber(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char ch : text) {
    if (ch != ' ' && ch != '\t' && ch != '\n') compact.push_back(ch);
  }

  // The longest leading part of the shape [sign] digits-with-one-point [exponent].
  std::string number;
  std::size_t pos = 0;
  if (pos < compact.size() && (compact[pos] == '+' || compact[pos] == '-')) {
    number.push_back(compact[pos++]);
  }
  bool digits = false;
  bool point = false;
  while (pos < compact.size()) {
    char ch = compact[pos];
    if (IsDigit(ch)) {
      digits = true;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.push_back(ch);
    ++pos;
  }
  if (!digits) return 0.0;

  // An exponent counts only when at least one digit follows the letter and its sign.
  if (pos < compact.size() && std::strchr("EeDd", compact[pos]) != nullptr) {
    std::size_t exp = pos + 1;
    std::string exponent = "e";
    if (exp < compact.size() && (compact[exp] == '+' || compact[exp] == '-')) {
      exponent.push_back(compact[exp++]);
    }
    std::size_t first = exp;
    while (exp < compact.size() && IsDigit(compact[exp])) exponent.push_back(compact[exp++]);
    if (exp > first) number += exponent;
  }
  return DecimalToDouble(number);
}

}  // namespace valdoria
