// The media of the gas window's list, in the list's order: its index is the MediumIndex. (The
// list's texts are the window's declaration's, case/kinds/gas_inputs.h.)
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace valdoria {

enum class Medium { Air, Nitrogen, OtherGas, Steam, Liquefied };

// A gas whose properties the program knows. M in kg/kmol, ρ' in kg/m³ at standard conditions.
struct KnownGas {
  double M;
  double Z;
  double k;
  double ρ1;
  bool integerZ = false;  // Z held as an Integer, as the standard's table gives air's 1
};

struct MediumLine {
  Medium medium;
  std::optional<KnownGas> gas;  // none: the user types the properties, or not a gas branch
};

inline constexpr MediumLine kMedia[] = {
    // medium, then M, Z, k, ρ' of a known gas
    {Medium::Air, KnownGas{28.96, 1, 1.4, 1.293, true}},
    {Medium::Nitrogen, KnownGas{28.013, 1.01, 1.4, 1.251}},  // diatomic, k as air's
    {Medium::OtherGas, std::nullopt},
    {Medium::Steam, std::nullopt},
    {Medium::Liquefied, std::nullopt},
};

// MediumIndex: the zero-based entry of the medium list, −1 when none is selected.
inline constexpr int kMediumNone = -1;
inline constexpr int kMediumAir = static_cast<int>(Medium::Air);
inline constexpr int kMediumNitrogen = static_cast<int>(Medium::Nitrogen);
inline constexpr int kMediumOtherGas = static_cast<int>(Medium::OtherGas);
inline constexpr int kMediumSteam = static_cast<int>(Medium::Steam);
inline constexpr int kMediumLiquefied = static_cast<int>(Medium::Liquefied);

// The medium of a MediumIndex; nullopt for −1 (no selection) and anything off the list.
constexpr std::optional<Medium> MediumOfIndex(int mediumIndex) {
  if (mediumIndex < 0 || mediumIndex >= static_cast<int>(std::size(kMedia))) return std::nullopt;
  return kMedia[mediumIndex].medium;
}

constexpr const MediumLine& LineOf(Medium medium) {
  return kMedia[static_cast<int>(medium)];
}

}  // namespace valdoria
