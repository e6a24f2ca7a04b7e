// The liquefied-gas window's calculation: the safety relief rate of a liquefied-gas vessel
// exposed to fire, its minimum discharge area and throat diameter.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc_value.h"

namespace valdoria {

// The texts of the liquefied-gas window's input boxes Text1–Text12, as typed; text[0] is
// Text1. Hidden boxes are read too.
struct LiquefiedBoxes {
  std::array<std::string, 12> text;
};

// Selection states the calculation reads. The vessel-type buttons form one exclusive group;
// option5 is "no adequate insulation" (not selected means insulated).
struct LiquefiedOptions {
  bool option1 = false;  // horizontal, hemispherical heads
  bool option2 = true;   // horizontal, elliptical heads
  bool option3 = false;  // vertical
  bool option4 = false;  // spherical
  bool option5 = true;   // no adequate insulation
};

// The liquefied-gas window's module variables. They belong to the application, not to the
// window: they start Empty and outlive closing and re-opening the window.
struct LiquefiedVariables {
  CalcValue p;   // design pressure P, MPa
  CalcValue t;   // design temperature t, ℃
  CalcValue l;   // vessel total length L, m
  CalcValue d;   // vessel outer diameter D0, m
  CalcValue m;   // molar mass M, kg/kmol
  CalcValue k;   // adiabatic exponent k
  CalcValue z;   // compressibility factor Z
  CalcValue q;   // latent heat of vaporisation q, kJ/kg
  CalcValue f;   // environment factor F, "##0.0" text
  CalcValue h1;  // maximum liquid level h1, m
  CalcValue δ;   // insulation thickness δ as typed, mm
  CalcValue λ;   // thermal conductivity λ, kJ/(m·h·℃)
  CalcValue ke;  // discharge coefficient K, 0.65
  CalcValue po;  // outlet-side pressure P0, 0.12 MPa
  CalcValue c;   // gas characteristic coefficient C, "##0.000" text
  CalcValue pd;  // relief pressure Pd, "##0.000" text, MPa
  CalcValue i;   // P0/Pd, "##0.000" text
  CalcValue fs;  // critical pressure ratio, "##0.00" text
  CalcValue Ar;  // wetted area, m², unrounded
  CalcValue ws;  // safety relief rate, kg/h, unrounded
  CalcValue a;   // minimum discharge area A, "##0.000" text, mm²
  CalcValue dt;  // throat diameter dt, "##0.000" text, mm
};

struct LiquefiedResults {
  std::string text13;  // Ws, kg/h
  std::string text14;  // A, mm²
  std::string text15;  // dt, mm
};

// Runs the calculation of the "计算" button. On a CalcError the variables assigned before the
// failing step keep their new values and no result is returned.
LiquefiedResults CalculateFireExposure(const LiquefiedBoxes& boxes, const LiquefiedOptions& options,
                                       LiquefiedVariables& vars);

// The module variables in declaration order with their names.
std::vector<std::pair<std::string_view, const CalcValue*>> NamedVariables(
    const LiquefiedVariables& vars);

}  // namespace valdoria
