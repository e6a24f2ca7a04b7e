#include "statements/statement_medium.h"

namespace valdoria {

void WriteMediumSourceLine(ReportWriter& w, const StatementMedium& medium) {
  if (!medium.picked() || medium.sourceLine.empty()) return;
  w.TypeParagraph(medium.sourceLine);
}

}  // namespace valdoria
