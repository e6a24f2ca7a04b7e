#include "calc/valve_sizes.h"

namespace valdoria {

std::optional<StandardValveSize> FindStandardValveSize(double dt) {
  return ChooseValveSize([dt](int bound) { return dt <= bound; },
                         [dt](int limit) { return dt > limit; })
      .row;
}

}  // namespace valdoria
