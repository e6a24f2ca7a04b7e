#include "document/visible_text.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace valdoria {

namespace {

// What the writers write of a paragraph's characters (tab kept).
bool Written(char32_t c) {
  return !IsDroppedCharacter(c);
}

}  // namespace

VisibleText VisibleTextOf(const ReportDocument& document) {
  VisibleText text;
  // A table's rows stand where it stands, each as its cells' texts joined by tabs.
  auto table = document.tables().begin();
  std::size_t index = 0;
  for (const Paragraph& para : document.paragraphs()) {
    for (; table != document.tables().end() && table->before == index; ++table) {
      for (std::size_t r = 0; r < table->rows.size(); ++r) {
        text.paragraphs.push_back(table->RowText(r));
      }
    }
    ++index;
    std::u32string written;
    for (const Character& ch : para.characters) {
      if (Written(ch.code)) written.push_back(ch.code);
    }
    text.paragraphs.push_back(EncodeUtf8(written));
  }
  if (document.header().present) {
    // The header is one paragraph, written without tabs.
    std::u32string written;
    for (char32_t c : DecodeUtf8(document.header().text)) {
      if (c != U'\t' && Written(c)) written.push_back(c);
    }
    text.header.push_back(EncodeUtf8(written));
  }
  return text;
}

std::string CanonicalVisibleText(const VisibleText& text) {
  const auto append = [](std::string& out, const std::vector<std::string>& paragraphs) {
    std::size_t end = paragraphs.size();
    while (end > 0 && paragraphs[end - 1].empty()) --end;
    for (std::size_t n = 0; n < end; ++n) {
      out += paragraphs[n];
      out += '\n';
    }
  };
  std::string out;
  append(out, text.paragraphs);
  out += '\f';
  append(out, text.header);
  return out;
}

std::string Sha256Hex(std::string_view bytes) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                               QCryptographicHash::Sha256);
  return hash.toHex().toStdString();
}

}  // namespace valdoria
