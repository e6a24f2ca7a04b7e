// Cases with one element, or one entry of a list, written twice: every such case is damaged,
// whichever file format carries it. The rows start from a case that has every element. (A box,
// a result or a variable twice is the window's to refuse, by its name: the window tests.)
#pragma once

#include <string>
#include <vector>

#include "case/statement_case.h"

namespace valdoria {

// A gas case with a picked medium, stated relief conditions and project data: every element a
// gas case may carry; the liquefied window adds its options.
inline StatementCase CaseWithEveryElement(CaseWindow window) {
  StatementCase c;
  c.format = 2;  // as the record is written: it carries elements since the first format
  c.programVersion = "2.0.0";
  c.time = "2026-12-22T04:10:00Z";
  c.window = window;
  c.mediumIndex = window == CaseWindow::Gas ? kMediumOtherGas : kMediumNone;
  if (window == CaseWindow::Liquefied) c.options = {false, false, true, false, false, true};
  c.substance.key = "propane";
  c.substance.filled = {"Text3", "Text4"};
  c.substance.typedOver = {"Text4"};
  c.boxes = {{"Text1", "1.6"}, {"Text2", "40"}};
  c.results = {{"Text6", "1534.249"}};
  c.reliefConditions = CaseReliefConditions{};
  c.reliefConditions->conditions.rateSource = ReliefRateSource::MassFlow;
  c.reliefConditions->conditions.reliefRate = "5000";
  c.reliefConditions->conditions.setPressure = "1.5";
  c.variables = {{"z", CalcValue::Integer(-7)}, {"k", CalcValue::Number(1.3)}};
  c.valve = StandardValveSize{50, 80};
  c.notes = {{"blank-input", "设计温度t", "设计温度t为空，按0℃计算。"}};
  c.project = ProjectData{"北区储罐", "", "V-1201", "张工", "", "", "2026-12-22", "JS-017", "A"};
  c.visibleTextSha256 = std::string(64, 'a');
  return c;
}

struct DuplicatedCase {
  std::string what;
  std::string xml;
};

// The case's XML with the part from `open` (searched from `after`) through the next `close`
// written a second time right after it; empty when the XML has no such part.
inline std::string WithPartTwice(const std::string& xml, const std::string& open,
                                 const std::string& close, const std::string& after = "") {
  const std::size_t from = after.empty() ? 0 : xml.find(after);
  if (from == std::string::npos) return {};
  const std::size_t begin = xml.find(open, from);
  if (begin == std::string::npos) return {};
  const std::size_t end = xml.find(close, begin);
  if (end == std::string::npos) return {};
  std::string out = xml;
  out.insert(end + close.size(), xml.substr(begin, end + close.size() - begin));
  return out;
}

inline std::vector<DuplicatedCase> DuplicatedCases() {
  const std::string gas = CaseXml(CaseWithEveryElement(CaseWindow::Gas));
  const std::string liquefied = CaseXml(CaseWithEveryElement(CaseWindow::Liquefied));
  struct Part {
    const char* what;
    const std::string* xml;
    const char* open;
    const char* close;
    const char* after;
  };
  const Part parts[] = {
      {"program", &gas, "<program", "/>", ""},
      {"time", &gas, "<time>", "</time>", ""},
      {"window", &gas, "<window", "/>", ""},
      {"options", &liquefied, "<options>", "</options>", ""},
      {"one option", &liquefied, "<option name=\"Option3\"", "/>", ""},
      {"substance", &gas, "<substance", "</substance>", ""},
      {"a box the medium filled", &gas, "<box name=\"Text4\"", "/>", "<substance"},
      {"boxes", &gas, "<boxes>", "</boxes>", ""},
      {"results", &gas, "<results>", "</results>", ""},
      {"relief conditions", &gas, "<reliefConditions", "</reliefConditions>", ""},
      {"one condition", &gas, "<condition name=\"relief-rate\"", "</condition>", ""},
      {"variables", &gas, "<variables>", "</variables>", ""},
      {"valve", &gas, "<valve", "/>", ""},
      {"notes", &gas, "<notes>", "</notes>", ""},
      {"a note's input", &gas, "<input>", "</input>", "<note "},
      {"a note's text", &gas, "<text>", "</text>", "<note "},
      {"project", &gas, "<project>", "</project>", ""},
      {"one project field", &gas, "<field name=\"tag\">", "</field>", "<project>"},
      {"visible text", &gas, "<visibleText", "</visibleText>", ""},
  };
  std::vector<DuplicatedCase> rows;
  for (const Part& part : parts) {
    rows.push_back({part.what, WithPartTwice(*part.xml, part.open, part.close, part.after)});
  }
  return rows;
}

}  // namespace valdoria
