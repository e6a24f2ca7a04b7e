#pragma once

#include <string_view>

namespace valdoria {

// The leading number of a text, as every box is read: spaces, tabs and line feeds are removed
// wherever they stand, then the longest leading [sign] digits[.digits] [E|D [sign] digits] is
// taken. No digit gives 0. Never fails; a magnitude beyond double range gives an infinity.
double ParseNumber(std::string_view text);

}  // namespace valdoria
