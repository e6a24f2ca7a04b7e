// The file formats a finished statement can be written in.
//
// One document model, several writers: a statement is built as a ReportDocument whatever
// becomes of it, and CloseReport hands the finished document to the StatementFormat the
// caller chose. The .docx writer (docx_writer.h) is the default everywhere; the PDF writer
// (pdf_writer.h, in the formats_pdf library because it draws with Qt GUI) is the other.
#pragma once

#include <algorithm>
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

// How a writer lays out the page: as this version does, or as release 2.0.0 did (the PDF's page
// slice ended at the body's edge and a table was not moved to keep it whole), so that a PDF
// statement of 2.0.0 can be drawn again as it was drawn.
enum class PageLayout { Current, Release2_0 };

struct StatementMetadata {
  std::string title;  // UTF-8: "气体计算书" or "液化气体计算书"
  std::chrono::system_clock::time_point created;
  // The case the statement was made from, or none. Every writer carries it in the file.
  std::shared_ptr<const EmbeddedCase> statementCase = nullptr;
  PageLayout layout = PageLayout::Current;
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

// The statement files a user names: every format a statement is saved in, by the extension of
// its file name (in any case), the default first. Which format a chosen name is written in and
// the file dialogs' filters are answered here.
struct StatementFileType {
  std::string_view extension;    // with its dot
  std::string_view description;  // as a file dialog lists it
};
inline constexpr StatementFileType kStatementFileTypes[] = {{".docx", "Word文档"},
                                                            {".pdf", "PDF文档"}};
inline constexpr const StatementFileType& kDefaultStatementFileType = kStatementFileTypes[0];

// The type whose extension ends the file name (in any case); nullptr for another name.
constexpr const StatementFileType* StatementFileTypeOf(std::string_view fileName) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (const StatementFileType& type : kStatementFileTypes) {
    const std::string_view extension = type.extension;
    if (fileName.size() < extension.size()) continue;
    const std::string_view end = fileName.substr(fileName.size() - extension.size());
    if (std::equal(end.begin(), end.end(), extension.begin(),
                   [&](char a, char b) { return lower(a) == b; })) {
      return &type;
    }
  }
  return nullptr;
}

// Whether a statement saved under this file name is written as PDF: the name ends ".pdf" in
// any case. Every other name is written as .docx.
constexpr bool IsPdfFileName(std::string_view fileName) {
  const StatementFileType* type = StatementFileTypeOf(fileName);
  return type != nullptr && type->extension == ".pdf";
}

// The name as it is saved: as it is when it has a statement file's extension, else with the
// default one added.
inline std::string WithStatementExtension(std::string fileName) {
  if (StatementFileTypeOf(fileName) == nullptr) fileName += kDefaultStatementFileType.extension;
  return fileName;
}

// The save dialog's filter, one entry a type: "Word文档 (*.docx);;PDF文档 (*.pdf)".
inline std::string StatementSaveFilter() {
  std::string filter;
  for (const StatementFileType& type : kStatementFileTypes) {
    if (!filter.empty()) filter += ";;";
    filter += std::string(type.description) + " (*" + std::string(type.extension) + ")";
  }
  return filter;
}

// The open dialog's filter: every type as "计算书", then every file.
inline std::string StatementOpenFilter() {
  std::string patterns;
  for (const StatementFileType& type : kStatementFileTypes) {
    if (!patterns.empty()) patterns += ' ';
    patterns += "*" + std::string(type.extension);
  }
  return "计算书 (" + patterns + ");;所有文件 (*)";
}

}  // namespace valdoria
