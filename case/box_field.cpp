#include "case/box_field.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace valdoria {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw CaseFormatError("计算书中的案例无法读取：" + why + "。");
}

bool Among(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void CheckRecordNames(const StatementCase& record, const std::vector<std::string_view>& inputs,
                      const std::vector<std::string_view>& results,
                      const std::vector<std::string_view>& variables) {
  std::set<std::string_view> seen;
  for (const NamedText& box : record.boxes) {
    if (box.name.empty()) Refuse("有一个输入框没有名称");
    if (!Among(inputs, box.name)) Refuse("输入框“" + box.name + "”不是这个窗口的");
    if (!seen.insert(box.name).second) Refuse("输入框“" + box.name + "”出现了两次");
  }
  seen.clear();
  for (const NamedText& box : record.results) {
    if (box.name.empty()) Refuse("有一个结果框没有名称");
    if (Among(inputs, box.name)) Refuse("结果框“" + box.name + "”与输入框同名");
    if (!Among(results, box.name)) Refuse("结果框“" + box.name + "”不是这个窗口的");
    if (!seen.insert(box.name).second) Refuse("结果框“" + box.name + "”出现了两次");
  }
  seen.clear();
  for (const CaseVariable& variable : record.variables) {
    if (variable.name.empty()) Refuse("有一个变量没有名称");
    if (!Among(variables, variable.name)) Refuse("变量“" + variable.name + "”不是这个窗口的");
    if (!seen.insert(variable.name).second) Refuse("变量“" + variable.name + "”出现了两次");
    if (variable.value.kind() == CalcValue::Kind::Number &&
        !std::isfinite(*variable.value.TryNumeric())) {
      Refuse("变量“" + variable.name + "”的数值不是有限数");
    }
  }
}

void RestoreVariables(const StatementCase& record,
                      const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  // The named pointers point into variables the caller owns and hands out to be set.
  for (const auto& [name, pointer] : named) {
    if (const CalcValue* value = record.Variable(name)) *const_cast<CalcValue*>(pointer) = *value;
  }
}

std::vector<CaseVariable> RecordVariables(
    const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  std::vector<CaseVariable> out;
  out.reserve(named.size() + 1);
  for (const auto& [name, value] : named) out.push_back({std::string(name), *value});
  return out;
}

}  // namespace valdoria
