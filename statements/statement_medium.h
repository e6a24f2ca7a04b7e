// The medium a statement names when one was picked from the media library: the black line that
// stands where the statement would ask "用户自己输入", and the line on where the filled
// properties came from, typed after the recommended valve. Without a pick both are empty and
// the statement is as it always was.
#pragma once

#include <string>

#include "calc/properties/media_library.h"
#include "report/report_procedure.h"
#include "statements/wording_history.h"

namespace valdoria {

struct StatementMedium {
  std::string line;        // "介质：丙烷（C3H8）"
  std::string sourceLine;  // "物性数据：…；压缩系数按Lee-Kesler普遍化关联式…"

  bool picked() const { return !line.empty(); }
};

// The statement's medium line: "介质：丙烷（C3H8）"; a mixture "介质：液化石油气". The formula's
// digits are ASCII: the faces a statement names (楷体_GB2312 and 宋体, KaiTi and SimSun on
// Windows) have no subscript digits, which a word processor or the PDF would draw as empty
// boxes or leave out ("丙烷（CH）"). A statement of release 2.0.0 printed them as subscripts
// (C₃H₈) and is written again so.
std::string MediumLineText(const Substance& substance,
                           StatementWording wording = StatementWording::Current);

// The statement's line on filled properties, e.g. "物性数据：IUPAC标准原子量、《…》、NIST
// Chemistry WebBook；压缩系数按Lee-Kesler普遍化关联式；汽化潜热按Watson公式".
std::string SourceLine(const Substance& substance, bool liquefiedWindow);

// Types the source line as a paragraph of its own; nothing without a pick.
void WriteMediumSourceLine(ReportWriter& w, const StatementMedium& medium);

}  // namespace valdoria
