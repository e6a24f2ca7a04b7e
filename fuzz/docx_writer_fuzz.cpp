// Any text typed into a statement, with any formatting: the .docx writer's package holds only
// well-formed XML (every part read to its end by QXmlStreamReader), the body has one w:p per
// paragraph, and the text read back from the body, the header and the title is the text typed
// less exactly the characters IsDroppedCharacter names (and tabs in the header, whose one
// paragraph is plain text). Malformed UTF-8 reads back as U+FFFD, as DecodeUtf8 documents.
//
// Input: one control byte per paragraph, then the paragraph's bytes up to a 0xFF byte (never
// part of UTF-8); the last piece is the header and the title. Control bits: 0 bold, 1 italic,
// 2 underline, 3 centred, 4 the next piece's first bytes name the font (up to 12), 5–7 a size
// and the character made superscript and red.
#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/report_document.h"
#include "formats/docx/docx_writer.h"
#include "fuzz/fuzz_support.h"

namespace {

using valdoria::fuzz::Broken;

std::u32string Kept(std::u32string_view text, bool tabs) {
  std::u32string out;
  for (char32_t c : text) {
    if (!valdoria::IsDroppedCharacter(c) && (tabs || c != U'\t')) out.push_back(c);
  }
  return out;
}

std::u32string Ucs4(const QString& text) {
  const QList<uint> codes = text.toUcs4();
  return std::u32string(codes.begin(), codes.end());
}

std::string Show(const std::u32string& text) {
  return valdoria::EncodeUtf8(text).substr(0, 200);
}

// The entries of a zip held in memory, by name.
std::vector<std::pair<std::string, QByteArray>> Unzip(const std::string& bytes,
                                                      std::string_view input) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) Broken("the package is a zip", input, zip_error_strerror(&error));
  std::vector<std::pair<std::string, QByteArray>> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
      Broken("every entry can be read", input, zip_strerror(archive));
    }
    QByteArray data(static_cast<qsizetype>(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr ||
        zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      Broken("every entry can be read", input, stat.name);
    }
    zip_fclose(file);
    entries.emplace_back(stat.name, data);
  }
  zip_close(archive);
  zip_error_fini(&error);
  return entries;
}

// The text of each w:p under `container` (w:body or w:hdr), w:tab read as a tab.
std::vector<std::u32string> Paragraphs(const QByteArray& xml, std::string_view input) {
  QXmlStreamReader reader(xml);
  std::vector<std::u32string> paragraphs;
  bool inText = false;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      if (reader.qualifiedName() == u"w:p") paragraphs.emplace_back();
      if (reader.qualifiedName() == u"w:tab" && !paragraphs.empty()) paragraphs.back() += U'\t';
      inText = reader.qualifiedName() == u"w:t";
    } else if (reader.isEndElement()) {
      inText = false;
    } else if (reader.isCharacters() && inText && !paragraphs.empty()) {
      paragraphs.back() += Ucs4(reader.text().toString());
    }
  }
  if (reader.hasError()) Broken("every part is well-formed XML", input, "");
  return paragraphs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace valdoria;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(input.find('\xFF', start), input.size());
    pieces.push_back(input.substr(start, end - start));
    if (end == input.size()) break;
    start = end + 1;
  }
  const std::string_view header = pieces.back();
  pieces.pop_back();

  ReportDocument doc;
  for (std::string_view piece : pieces) {
    const unsigned char control = piece.empty() ? 0 : static_cast<unsigned char>(piece[0]);
    if (!piece.empty()) piece.remove_prefix(1);
    doc.SetBold((control & 1) != 0);
    doc.SetItalic((control & 2) != 0);
    doc.SetUnderline((control & 4) != 0);
    doc.SetAlignment((control & 8) != 0 ? Alignment::Center : Alignment::Left);
    if ((control & 16) != 0 && !piece.empty()) {
      const std::string_view name = piece.substr(0, 12);
      try {
        doc.SetFontName(name);
      } catch (const ReportError&) {
      }
    }
    doc.SetFontSize(static_cast<float>(1 + (control >> 5) * 7));
    doc.TypeParagraph(piece);
    const int n = doc.ParagraphCount() - 1;
    const int length = doc.ParagraphLength(n);
    const int position = 1 + (control >> 5) % length;
    doc.SuperscriptCharacter(n, position);
    doc.ColorCharacter(n, length);  // the paragraph mark
    if ((control & 0xE0) == 0xE0) doc.ColorParagraph(n);
  }
  doc.SetHeaderText(header);
  doc.SetHeaderAlignment(Alignment::Center);

  std::string bytes;
  try {
    bytes = DocxBytes(doc, {std::string(header), {}});
  } catch (const ReportError& error) {
    Broken("any typed text makes a package", input, error.what());
  }
  bool sawDocument = false;
  bool sawHeader = false;
  for (const auto& [name, xml] : Unzip(bytes, input)) {
    const std::vector<std::u32string> read = Paragraphs(xml, input);
    if (name == "word/document.xml") {
      sawDocument = true;
      if (read.size() != doc.paragraphs().size()) {
        Broken("one w:p per paragraph", input, std::to_string(read.size()));
      }
      for (std::size_t k = 0; k < read.size(); ++k) {
        std::u32string typed;
        for (const Character& ch : doc.paragraphs()[k].characters) typed.push_back(ch.code);
        if (read[k] != Kept(typed, true)) {
          Broken("the body reads back as typed, less the dropped characters", input,
                 Show(read[k]) + " / " + Show(Kept(typed, true)));
        }
      }
    } else if (name == "word/header1.xml") {
      sawHeader = true;
      const std::u32string expected = Kept(DecodeUtf8(header), false);
      if (read.size() != 1 || read[0] != expected) {
        Broken("the header reads back as typed, less the dropped characters and tabs", input,
               read.empty() ? "no paragraph" : Show(read[0]));
      }
    } else if (name == "docProps/core.xml") {
      QXmlStreamReader reader(xml);
      while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement &&
                                  reader.qualifiedName() == u"dc:title")) {
      }
      if (Ucs4(reader.readElementText()) != Kept(DecodeUtf8(header), true)) {
        Broken("the title reads back as typed, less the dropped characters", input, "");
      }
    }
  }
  if (!sawDocument || !sawHeader) Broken("the package holds the body and the header", input, "");
  return 0;
}
