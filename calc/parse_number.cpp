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
  // Blanks count nowhere: drop them first (most texts have none, and need no copy).
  std::string compact;
  if (text.find_first_of(" \t\n") != std::string_view::npos) {
    compact.reserve(text.size());
    for (char ch : text) {
      if (ch != ' ' && ch != '\t' && ch != '\n') compact.push_back(ch);
    }
    text = compact;
  }

  // The longest leading part of the shape [sign] digits-with-one-point [exponent].
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  bool digits = false;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    if (IsDigit(text[pos])) {
      digits = true;
    } else if (text[pos] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;

  // An exponent counts only when at least one digit follows the letter and its sign.
  if (pos < text.size() && std::strchr("EeDd", text[pos]) != nullptr && text[pos] != '\0') {
    std::size_t exp = pos + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    const std::size_t first = exp;
    while (exp < text.size() && IsDigit(text[exp])) ++exp;
    if (exp > first) {
      if (text[pos] == 'D' || text[pos] == 'd') {
        std::string number(text.substr(0, exp));
        number[pos] = 'e';
        return DecimalToDouble(number);
      }
      pos = exp;
    }
  }
  return DecimalToDouble(text.substr(0, pos));
}

}  // namespace valdoria
