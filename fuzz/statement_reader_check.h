// What every reading of a statement file from outside must keep, whatever the bytes: it ends
// in a result or in StatementReadError and nothing else; the text it returns is UTF-8; the
// reason it gives is UTF-8 on one line and its own, never a library's English text; each finding is
// named once. With no finding, the paragraphs read are those an independent, naive reading of the
// main document gives (every w:t, w:tab, w:br, w:cr and w:noBreakHyphen of each outermost w:p,
// property elements left out): markup the reader does not read is never dropped silently.
#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/docx/docx_reader.h"
#include "fuzz/fuzz_support.h"

namespace valdoria::fuzz {

inline bool ValidUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString() == text;
}

// libzip's own messages and the wording of Qt's XML reader.
inline const std::vector<std::string>& LibraryTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out = {"Premature end", "tag mismatch",    "Unexpected", "Expected",
                                    "Invalid",       "not well-formed", "Error"};
    for (int code = 1; code < 40; ++code) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      if (text.rfind("Unknown error", 0) != 0) out.push_back(text.substr(0, text.find(':')));
    }
    return out;
  }();
  return texts;
}

// The naive reading: the body's outermost paragraphs, nothing but their text elements.
inline std::optional<std::vector<std::string>> NaiveParagraphs(const std::string& xmlText) {
  QXmlStreamReader xml(QByteArray::fromStdString(xmlText));
  std::vector<std::string> paragraphs;
  QString paragraph;
  int paragraphDepth = 0;
  int propertiesDepth = 0;
  int depth = 0;
  bool inText = false;
  const auto word = [&xml] {
    return xml.namespaceUri() ==
               QLatin1String("http://schemas.openxmlformats.org/wordprocessingml/2006/main") ||
           xml.namespaceUri() == QLatin1String("http://purl.oclc.org/ooxml/wordprocessingml/main");
  };
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement: {
        ++depth;
        inText = false;
        if (!word() || propertiesDepth != 0) break;
        const QStringView name = xml.name();
        if (name.endsWith(u"Pr")) {
          propertiesDepth = depth;
        } else if (name == u"p" && paragraphDepth == 0) {
          paragraphDepth = depth;
        } else if (paragraphDepth != 0) {
          if (name == u"t") inText = true;
          if (name == u"tab" || name == u"ptab") paragraph += QLatin1Char('\t');
          if (name == u"br" || name == u"cr") paragraph += QLatin1Char('\n');
          if (name == u"noBreakHyphen") paragraph += QChar(0x2011);
        }
        break;
      }
      case QXmlStreamReader::EndElement:
        inText = false;
        if (depth == propertiesDepth) propertiesDepth = 0;
        if (depth == paragraphDepth) {
          paragraphs.push_back(paragraph.toStdString());
          paragraph.clear();
          paragraphDepth = 0;
        }
        --depth;
        break;
      case QXmlStreamReader::Characters:
        if (inText) paragraph += xml.text();
        break;
      default:
        break;
    }
  }
  if (xml.hasError()) return std::nullopt;
  return paragraphs;
}

// `document`: the main document's XML when the caller knows it, for the naive reading.
inline void CheckStatementRead(std::string_view bytes, std::string_view input,
                               const std::string* document = nullptr) {
  StatementFileContents contents;
  try {
    contents = ReadStatementBytes(bytes);
  } catch (const StatementReadError& error) {
    const std::string message = error.what();
    if (message.empty() || !ValidUtf8(message) ||
        std::any_of(message.begin(), message.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
      Broken("a refusal says why in UTF-8, on one line, without control characters", input,
             message);
    }
    for (const std::string& text : LibraryTexts()) {
      if (message.find(text) != std::string::npos && input.find(text) == std::string_view::npos) {
        Broken("a refusal is worded by the program, not by a library", input, message);
      }
    }
    return;
  } catch (const std::exception& other) {
    Broken("the reader throws only StatementReadError", input, other.what());
  }
  for (const auto* list : {&contents.text.paragraphs, &contents.text.header}) {
    for (const std::string& paragraph : *list) {
      if (!ValidUtf8(paragraph)) Broken("the text read is UTF-8", input, paragraph);
    }
  }
  for (std::size_t k = 0; k < contents.findings.size(); ++k) {
    if (std::count(contents.findings.begin(), contents.findings.end(), contents.findings[k]) != 1) {
      Broken("each finding is named once", input, ReadFindingCode(contents.findings[k]));
    }
  }
  if (document != nullptr && contents.findings.empty()) {
    const std::optional<std::vector<std::string>> naive = NaiveParagraphs(*document);
    if (naive && *naive != contents.text.paragraphs) {
      std::string detail = std::to_string(naive->size()) + " naive paragraphs, " +
                           std::to_string(contents.text.paragraphs.size()) + " read";
      for (std::size_t k = 0; k < std::min(naive->size(), contents.text.paragraphs.size()); ++k) {
        if ((*naive)[k] != contents.text.paragraphs[k]) {
          detail += "; first differing: \"" + (*naive)[k].substr(0, 80) + "\" / \"" +
                    contents.text.paragraphs[k].substr(0, 80) + "\"";
          break;
        }
      }
      Broken("without findings, the text read is every text element of the paragraphs", input,
             detail);
    }
  }
}

}  // namespace valdoria::fuzz
