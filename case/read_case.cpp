#include "case/read_case.h"

namespace valdoria {

ReadBackCase ReadCase(const StatementFileContents& contents) {
  if (!contents.caseXml) throw StatementReadError("不是Valdoria计算书：文件中没有计算书的案例");
  ReadBackCase out;
  out.record = ParseCaseXml(*contents.caseXml);
  if (out.record.window == CaseWindow::Gas) {
    out.gas = GasCaseOf(out.record);
    out.gasVariables = GasVariablesOf(out.record);
  } else {
    out.liquefied = LiquefiedCaseOf(out.record);
    out.liquefiedVariables = LiquefiedVariablesOf(out.record);
  }
  return out;
}

}  // namespace valdoria
