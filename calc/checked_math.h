#pragma once

#include "calc/calc_value.h"

namespace valdoria {

// Arithmetic that stops a calculation at the limits of the numbers: each raises a CalcError
// with the given blame instead of producing an infinity or NaN.
double Add(double a, double b, const Blame& blame);
double Sub(double a, double b, const Blame& blame);
double Mul(double a, double b, const Blame& blame);
double Div(double a, double b, const Blame& blame);
// Negative base with a fractional exponent → NegativeRoot; zero to a negative power →
// ZeroToNegativePower.
double Pow(double base, double exponent, const Blame& blame);
double Sqrt(double value, const Blame& blame);
// A value read from a box: an infinity (a number typed beyond double range) → Overflow.
double Finite(double value, const Blame& blame);

}  // namespace valdoria
