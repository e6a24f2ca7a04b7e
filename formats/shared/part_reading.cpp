/*
 * Guards the reading of files from outside: it makes names fit to show, checks the shape of a
 * part's tags, and ends a reading whose budget is spent. The tag check walks the raw text from one
 * < to the next, keeping one entry per open element, and has to run before the pull reader, whose
 * work it bounds. Refusals leave as a StatementReadError.
 */
#include "formats/shared/part_reading.h"

#include <QList>
#include <QString>
#include <vector>

#include "formats/shared/xml_pull.h"

namespace valdoria {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw StatementReadError(why);
}

}  // namespace

// Work subtracts right after its test, so this must throw: on a return the unsigned remainder
// would wrap round to an enormous budget.
void ReadBudget::OutOfWork() const {
  Refuse("读取这个" + what_ + "需要处理的数据过多，不像是计算书，不予读取");
}

void ReadBudget::OutOfValues() const {
  Refuse(what_ + "中的数据过多，不像是计算书，不予读取");
}

std::string NameInMessage(std::string_view name) {
  const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  QString out;
  int count = 0;
  // Counts code points, not UTF-16 units, so a character outside the basic plane counts once and
  // is not cut in half. Of a name of 81, 80 are shown and then an ellipsis.
  for (const char32_t c : text.toUcs4()) {
    if (++count > 80) {
      out += QChar(0x2026);
      break;
    }
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_Format ||
        category == QChar::Other_Surrogate || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph) {
      out += QChar(0xFFFD);
    } else {
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out.toStdString();
}

void CheckXmlShape(std::string_view xml, const std::string& partName,
                   const StatementReadLimits& limits) {
  const auto refuse = [&partName](const std::string& why) {
    Refuse("文件中的“" + NameInMessage(partName) + "”" + why + "，不予读取");
  };
  const auto skipPast = [&xml](std::size_t from, std::string_view end) {
    const std::size_t at = xml.find(end, from);
    return at == std::string_view::npos ? xml.size() : at + end.size();
  };
  std::vector<std::size_t> declared;  // namespace declarations of each open element
  std::size_t inScope = 0;
  std::size_t at = 0;
  while ((at = xml.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = xml.substr(at);
    // Comments and CDATA are tested before the bare <!, which would take them for a DOCTYPE and
    // end the pass with the rest unchecked.
    if (rest.substr(0, 4) == "<!--") {
      at = skipPast(at + 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      at = skipPast(at + 9, "]]>");
    } else if (rest.substr(0, 2) == "<?") {
      at = skipPast(at + 2, "?>");
    } else if (rest.substr(0, 2) == "<!") {
      return;  // a DOCTYPE: the reader refuses it at once
    } else if (rest.substr(0, 2) == "</") {
      // An end tag with no open element has no entry to remove; popping an empty vector would be
      // undefined.
      if (!declared.empty()) {
        inScope -= declared.back();
        declared.pop_back();
      }
      at = skipPast(at + 2, ">");
    } else {
      // A start tag: every '=' outside a quoted value is an attribute.
      std::size_t attributes = 0;
      std::size_t namespaces = 0;
      const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
      std::size_t k = at + 1;
      while (k < xml.size()) {
        const char c = xml[k];
        if (white(c)) {
          // A namespace declaration starts after white space.
          while (k < xml.size() && white(xml[k])) ++k;
          // A tag with xmlns:b="u" c="1" counts one namespace here and two attributes below.
          if (xml.substr(k, 5) == "xmlns") ++namespaces;
        } else if (c == '"' || c == '\'') {
          // Jumping to the matching quote keeps a > or = inside a value from ending the tag or
          // counting as an attribute.
          const std::size_t close = xml.find(c, k + 1);  // the value at once
          k = close == std::string_view::npos ? xml.size() : close + 1;
        } else if (c == '>') {
          break;
        } else if (c == '=') {
          if (++attributes > limits.attributes) {
            refuse("中有元素带有" + std::to_string(limits.attributes) + "个以上的属性");
          }
          ++k;
        } else {
          ++k;
          while (k < xml.size() && !white(xml[k]) && xml[k] != '"' && xml[k] != '\'' &&
                 xml[k] != '>' && xml[k] != '=') {
            ++k;
          }
        }
      }
      const bool empty = k < xml.size() && k > at && xml[k - 1] == '/';
      // A self-closing tag gets no entry, since no end tag would come to remove it.
      if (!empty) {
        if (declared.size() > static_cast<std::size_t>(XmlPull::kMaxDepth)) {
          refuse("的嵌套层次过深");
        }
        declared.push_back(namespaces);
        inScope += namespaces;
        if (inScope > limits.namespaces) {
          refuse("中同时有效的命名空间声明超过" + std::to_string(limits.namespaces) + "个");
        }
      }
      at = k;
    }
  }
}

}  // namespace valdoria
