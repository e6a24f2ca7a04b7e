// XML from outside (a statement file someone sent) read without trusting it: a DOCTYPE is
// refused before anything it declares could be used, so are entity references, and nesting
// deeper than any part of a statement needs. Internal to report/.
#pragma once

#include <QByteArray>
#include <QXmlStreamReader>
#include <stdexcept>
#include <string>

namespace valdoria {

// XML that is refused or not well-formed; what() says why, in the program's language.
class XmlRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SafeXmlReader {
 public:
  static constexpr int kMaxDepth = 256;

  explicit SafeXmlReader(const QByteArray& data) : xml_(data) {}

  // The next token; XmlRefused for a DOCTYPE, an entity reference, nesting beyond kMaxDepth or
  // malformed XML. Never returns Invalid.
  QXmlStreamReader::TokenType Next() {
    const QXmlStreamReader::TokenType token = xml_.readNext();
    switch (token) {
      case QXmlStreamReader::DTD:
        throw XmlRefused("XML中含有文档类型声明（DOCTYPE），不予读取");
      case QXmlStreamReader::EntityReference:
        throw XmlRefused("XML中含有实体引用，不予读取");
      case QXmlStreamReader::StartElement:
        if (++depth_ > kMaxDepth) throw XmlRefused("XML的嵌套层次过深");
        break;
      case QXmlStreamReader::EndElement:
        --depth_;
        break;
      case QXmlStreamReader::Invalid:
        // Where, not Qt's English wording of why.
        throw XmlRefused(std::string(xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                         ? "XML不完整"
                                         : "XML格式错误") +
                         "（第" + std::to_string(xml_.lineNumber()) + "行第" +
                         std::to_string(xml_.columnNumber()) + "列）");
      default:
        break;
    }
    return token;
  }

  // The text of the current element up to its end; XmlRefused when it holds elements.
  QString ElementText() {
    QString text;
    for (;;) {
      switch (Next()) {
        case QXmlStreamReader::Characters:
          text += xml_.text();
          break;
        case QXmlStreamReader::EndElement:
          return text;
        case QXmlStreamReader::StartElement:
          throw XmlRefused("XML中的文字里出现了元素");
        case QXmlStreamReader::EndDocument:
          throw XmlRefused("XML不完整");
        default:
          break;  // comments, processing instructions
      }
    }
  }

  // Skips the current element with everything inside it.
  void Skip() {
    const int depth = depth_;
    while (depth_ >= depth) {
      if (Next() == QXmlStreamReader::EndDocument) throw XmlRefused("XML不完整");
    }
  }

  QXmlStreamReader& xml() { return xml_; }
  int depth() const { return depth_; }

 private:
  QXmlStreamReader xml_;
  int depth_ = 0;
};

}  // namespace valdoria
