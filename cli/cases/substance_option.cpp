#include "cli/cases/substance_option.h"

#include <cmath>
#include <vector>

#include "calc/numbers/format_fixed.h"
#include "calc/properties/media_table.h"
#include "cli/cases/case_support.h"
#include "cli/language.h"

namespace valdoria::cli {

const Substance* SubstanceOption(const OptionMap& options) {
  if (!options.Given(kSubstanceOption)) return nullptr;
  const std::vector<const Substance*> found = LookUpSubstances(options.Text(kSubstanceOption));
  if (found.size() == 1) return found.front();
  const std::string given = EscapeControls(options.Text(kSubstanceOption));
  if (found.empty()) {
    throw UsageError(
        Say("--substance \"" + given +
                "\" is not in the media library: give a Chinese name, a formula or an English name "
                "(valdoria-calc media lists every medium)",
            "--substance 的值“" + given +
                "”不在介质库中：可写中文名、化学式或英文名，valdoria-calc media 列出全部介质。"));
  }
  std::string candidates;
  for (const Substance* s : found) {
    if (!candidates.empty()) candidates += Say(", ", "、");
    candidates += std::string(s->nameZh) + Say(" (", "（") + std::string(s->key) + Say(")", "）");
  }
  throw UsageError(Say("--substance \"" + given + "\" may mean more than one medium: " +
                           candidates + "; name one by its Chinese name, English name or key",
                       "--substance 的值“" + given + "”可指多种介质：" + candidates +
                           "，请用中文名、英文名或键名指定其一。"));
}

namespace {

std::string Figure(double value, std::string_view pattern) {
  return std::isfinite(value) ? FormatFixed(value, pattern) : std::string("-");
}

}  // namespace

std::string MediaListing() {
  std::string out =
      "key\t名称\tformula\tname\tM kg/kmol\tk\tTc K\tPc MPa\tω\tTb K\tq(Tb) kJ/kg\tliquefied\t"
      "sources\n";
  for (const Substance& s : Substances()) {
    std::string sources;
    for (std::string_view key : s.sources) {
      if (!sources.empty()) sources += ",";
      sources += key;
    }
    out += std::string(s.key) + "\t" + std::string(s.nameZh) + "\t" +
           (s.formula.empty() ? std::string("-") : std::string(s.formula)) + "\t" +
           std::string(s.nameEn) + "\t" + Figure(s.m, "##0.000") + "\t" +
           Figure(AdiabaticExponent(s), "##0.000") + "\t" + Figure(s.tc, "##0.00") + "\t" +
           Figure(s.pc, "##0.000") + "\t" + Figure(s.omega, "##0.000") + "\t" +
           Figure(s.tb, "##0.00") + "\t" + Figure(s.qb, "##0.0") + "\t" +
           (s.liquefied ? "yes" : "no") + "\t" + sources + "\n";
  }
  out += "\nsources:\n";
  for (const MediaSourceRow& source : MediaSources()) {
    out += std::string(source.key) + "\t" + std::string(source.citation) + "\n";
  }
  out +=
      "\nZ: Lee-Kesler generalized correlation; vapour pressure and saturation temperature: "
      "Lee-Kesler vapour-pressure equation; latent heat: Watson scaling from q(Tb); k = cp/(cp-R) "
      "with ideal-gas cp at 298.15 K; mixtures: Kay's rule.\n";
  return out;
}

}  // namespace valdoria::cli
