#include "calc/checked_math.h"

#include <cmath>

namespace valdoria {

namespace {

double Checked(double result, const Blame& blame) {
  if (!std::isfinite(result)) throw CalcError(CalcErrorKind::Overflow, blame);
  return result;
}

}  // namespace

double Add(double a, double b, const Blame& blame) {
  return Checked(a + b, blame);
}
double Sub(double a, double b, const Blame& blame) {
  return Checked(a - b, blame);
}
double Mul(double a, double b, const Blame& blame) {
  return Checked(a * b, blame);
}

double Div(double a, double b, const Blame& blame) {
  if (b == 0) throw CalcError(CalcErrorKind::DivisionByZero, blame);
  return Checked(a / b, blame);
}

double Pow(double base, double exponent, const Blame& blame) {
  if (base < 0 && std::trunc(exponent) != exponent) {
    throw CalcError(CalcErrorKind::NegativeRoot, blame);
  }
  if (base == 0 && exponent < 0) throw CalcError(CalcErrorKind::ZeroToNegativePower, blame);
  return Checked(std::pow(base, exponent), blame);
}

double Sqrt(double value, const Blame& blame) {
  if (value < 0) throw CalcError(CalcErrorKind::NegativeRoot, blame);
  return Checked(std::sqrt(value), blame);
}

double Finite(double value, const Blame& blame) {
  return Checked(value, blame);
}

}  // namespace valdoria
