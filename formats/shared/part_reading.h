// What both statement readers do with a part they take from a file sent from outside: name it
// in a message without letting its bytes rearrange the message, and check the shape of its XML
// before the pull reader (formats/shared/xml_pull.h) reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "formats/shared/statement_contents.h"

namespace valdoria {

// A name from the file as a message shows it: UTF-8 whatever its bytes, without control or
// format characters (which could rearrange the line it is shown in), at most 80 characters.
std::string NameInMessage(std::string_view name);

// A pass over the part's raw bytes in time linear in their size, before it is parsed: an
// element with more attributes than limits.attributes, more namespace declarations in scope
// than limits.namespaces, or nesting beyond the pull reader's depth refuses the file
// (StatementReadError naming the part). The pull reader's work grows with the declarations in
// scope times the elements; this bounds it. Comments, CDATA sections and processing
// instructions are stepped over; a DOCTYPE is left to the reader, which refuses it.
void CheckXmlShape(std::string_view xml, const std::string& partName,
                   const StatementReadLimits& limits);

// One budget for one reading of one file, so that no file makes the reading run long or grow
// large however its parts, streams and objects are arranged: every byte scanned, parsed or
// inflated is charged to its work (limits.workBytes), a stream that fails or overflows its
// own limit and a value that turns out malformed included, and every value built to its
// memory (limits.valueBytes). Running out of either refuses the file (StatementReadError).
class ReadBudget {
 public:
  // `what` names the file in the messages: "PDF文件", "文件".
  ReadBudget(const StatementReadLimits& limits, std::string what)
      : work_(limits.workBytes), values_(limits.valueBytes), what_(std::move(what)) {}

  void Work(std::size_t bytes) {
    if (bytes > work_) OutOfWork();
    work_ -= bytes;
  }
  void Values(std::size_t bytes) {
    if (bytes > values_) OutOfValues();
    values_ -= bytes;
  }

 private:
  [[noreturn]] void OutOfWork() const;
  [[noreturn]] void OutOfValues() const;

  std::size_t work_;
  std::size_t values_;
  std::string what_;
};

}  // namespace valdoria
