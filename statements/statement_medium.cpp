#include "statements/statement_medium.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace valdoria {

std::string MediumLineText(const Substance& substance, StatementWording wording) {
  std::string line = "介质：" + std::string(substance.nameZh);
  if (!substance.formula.empty()) {
    line += "（" +
            (wording != StatementWording::Current ? DisplayFormula(substance)
                                                  : std::string(substance.formula)) +
            "）";
  }
  return line;
}

std::string SourceLine(const Substance& substance, bool liquefiedWindow) {
  std::vector<std::string_view> names;
  for (std::string_view key : substance.sources) {
    if (key == "KAY") continue;
    const std::string_view name = SourceStatementName(key);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string line = "物性数据：";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line += "、";
    line += names[i];
  }
  if (substance.IsMixture()) line += "；混合物按Kay规则";
  line += "；压缩系数按Lee-Kesler普遍化关联式";
  if (liquefiedWindow) line += "；饱和温度按Lee-Kesler蒸气压方程；汽化潜热按Watson公式";
  return line;
}

void WriteMediumSourceLine(ReportWriter& w, const StatementMedium& medium) {
  if (!medium.picked() || medium.sourceLine.empty()) return;
  w.TypeParagraph(medium.sourceLine);
}

}  // namespace valdoria
