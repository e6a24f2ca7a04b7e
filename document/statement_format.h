// The file formats a finished statement can be written in.
//
// One document model, several writers: a statement is built as a ReportDocument whatever
// becomes of it, and CloseReport hands the finished document to the StatementFormat the
// caller chose. The .docx writer (docx_writer.h) is the default everywhere; the PDF writer
// (pdf_writer.h, in the formats_pdf library because it draws with Qt GUI) is the other.
#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "document/report_document.h"

namespace valdoria {

// What a statement file carries of the case it was made from (case/statement_case.h), written
// by every format: the case as XML, with the statement's time and the digest of the visible
// text of the finished document filled in.
class EmbeddedCase {
 public:
  virtual ~EmbeddedCase() = default;
  virtual std::string XmlFor(const ReportDocument& document,
                             std::chrono::system_clock::time_point created) const = 0;

  bool operator==(const EmbeddedCase&) const = default;

 protected:
  EmbeddedCase() = default;
  EmbeddedCase(const EmbeddedCase&) = default;
  EmbeddedCase(EmbeddedCase&&) = default;
  EmbeddedCase& operator=(const EmbeddedCase&) = default;
  EmbeddedCase& operator=(EmbeddedCase&&) = default;
};

struct StatementMetadata {
  std::string title;  // UTF-8: "气体计算书" or "液化气体计算书"
  std::chrono::system_clock::time_point created;
  // The case the statement was made from, or none. Every writer carries it in the file.
  std::shared_ptr<const EmbeddedCase> statementCase = nullptr;
};

inline constexpr const char* kStatementCreator = "Valdoria软件V2.0";

class StatementFormat {
 public:
  virtual ~StatementFormat() = default;
  // The whole file. ReportError when it cannot be made.
  virtual std::string Serialize(const ReportDocument& document,
                                const StatementMetadata& metadata) const = 0;
  // The file name's extension, with its dot: ".docx", ".pdf".
  virtual std::string_view extension() const = 0;
};

// Whether a statement saved under this file name is written as PDF: the name ends ".pdf" in
// any case. Every other name is written as .docx.
inline bool IsPdfFileName(std::string_view fileName) {
  constexpr std::string_view kPdf = ".pdf";
  if (fileName.size() < kPdf.size()) return false;
  const std::string_view end = fileName.substr(fileName.size() - kPdf.size());
  return std::equal(end.begin(), end.end(), kPdf.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace valdoria
