// The XML pull reader (formats/shared/xml_pull.h) against Qt's stream reader read safely (a
// DOCTYPE, an entity reference and nesting beyond its depth refused): on every XML part of the
// files named and on seeded random mutations of them, both give the same tokens — kind, namespace,
// local name, attributes, text with its white-space and CDATA kind — or both refuse, for the same
// kind of reason.
//
// Where the two differ by design, the difference is counted, not failed, and each is told by
// what Qt itself reports, not by the pull reader's say:
//   - an encoding other than UTF-8 declared: Qt decodes it, the pull reader refuses;
//   - a character XML forbids (a control character, U+FFFE, U+FFFF) in a name: Qt lets an
//     attribute's name, an end tag's or a processing instruction's target hold it, and may read
//     on to the end; the pull reader refuses such characters wherever they are;
//   - a name with a character XML 1.0's fifth edition allows in names and its fourth did not
//     (Qt's tables are the fourth's);
//   - malformed UTF-8 under an encoding declared as "UTF-8--" or the like: Qt takes the name for
//     UTF-8 and does not check the bytes any more;
//   - a namespace declaration in the XML declaration: Qt binds it for the document, XML allows
//     only version, encoding and standalone there;
//   - "<!DOCTYPE": Qt reads the whole declaration first and may find it malformed, the pull
//     reader refuses at its start.
//
// usage: xml_pull_differential [--mutations N] [--seed S] [--save DIR] FILE...
// A FILE is a .docx (its .xml and .rels entries are read), or XML, or an input of the parts
// fuzzer (fuzz/statement_parts_fuzz.cpp: parts set apart by 0xFF bytes).
// Prints the counts; exit status 1 on any other difference (the first ones shown, and saved to
// DIR when given).
#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/shared/xml_pull.h"

namespace {

using valdoria::XmlPull;
using valdoria::XmlPullError;

enum class Verdict { Read, Incomplete, Malformed, Doctype, TooDeep, Encoding };

const char* Name(Verdict v) {
  switch (v) {
    case Verdict::Read:
      return "read";
    case Verdict::Incomplete:
      return "incomplete";
    case Verdict::Malformed:
      return "malformed";
    case Verdict::Doctype:
      return "doctype";
    case Verdict::TooDeep:
      return "too-deep";
    case Verdict::Encoding:
      return "encoding";
  }
  return "";
}

struct Result {
  Verdict verdict = Verdict::Read;
  std::vector<std::string> tokens;
  std::string why;  // Qt's error text, for the report
  // What Qt saw that the pull reader refuses by design.
  bool otherEncoding = false;
  bool controlInAttributeName = false;
};

// Characters coalesced as both readers may split them differently (Qt at references).
void AddText(std::vector<std::string>& tokens, bool cdata, bool whitespace, const std::string& text,
             std::vector<bool>& whitespaceFlags) {
  const std::string kind = cdata ? "C" : "T";
  if (!tokens.empty() && tokens.back().rfind(kind + "|", 0) == 0) {
    tokens.back() += text;
    whitespaceFlags.back() = whitespaceFlags.back() && whitespace;
    return;
  }
  tokens.push_back(kind + "|" + text);
  whitespaceFlags.push_back(whitespace);
}

void FinishText(std::vector<std::string>& tokens, std::vector<bool>& flags) {
  std::size_t f = 0;
  for (std::string& token : tokens) {
    if (token[0] == 'T' || token[0] == 'C') token.insert(1, flags[f++] ? "w" : "-");
  }
}

Result ReadWithQt(const std::string& input) {
  Result result;
  QXmlStreamReader xml(QByteArray(input.data(), static_cast<qsizetype>(input.size())));
  std::vector<bool> flags;
  int depth = 0;
  for (;;) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    switch (token) {
      case QXmlStreamReader::Invalid:
        result.verdict = xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                             ? Verdict::Incomplete
                             : Verdict::Malformed;
        result.why = xml.errorString().toStdString();
        FinishText(result.tokens, flags);
        return result;
      case QXmlStreamReader::DTD:
      case QXmlStreamReader::EntityReference:
        result.verdict = Verdict::Doctype;
        FinishText(result.tokens, flags);
        return result;
      case QXmlStreamReader::StartDocument: {
        const QString encoding =
            xml.documentEncoding().toString().toLower().remove(u'-').remove(u'_');
        if (!encoding.isEmpty() && encoding != u"utf8") result.otherEncoding = true;
        break;
      }
      case QXmlStreamReader::StartElement: {
        if (++depth > XmlPull::kMaxDepth) {
          result.verdict = Verdict::TooDeep;
          FinishText(result.tokens, flags);
          return result;
        }
        std::string line = "S|" + xml.namespaceUri().toString().toStdString() + "|" +
                           xml.name().toString().toStdString();
        for (const QXmlStreamAttribute& a : xml.attributes()) {
          line += "|" + a.namespaceUri().toString().toStdString() + "|" +
                  a.name().toString().toStdString() + "=" + a.value().toString().toStdString();
          for (const QChar c : a.qualifiedName()) {
            if (c.unicode() < 0x20 || c.unicode() >= 0xFFFE) result.controlInAttributeName = true;
          }
        }
        result.tokens.push_back(line);
        break;
      }
      case QXmlStreamReader::EndElement:
        --depth;
        result.tokens.push_back("E|" + xml.namespaceUri().toString().toStdString() + "|" +
                                xml.name().toString().toStdString());
        break;
      case QXmlStreamReader::Characters:
        AddText(result.tokens, xml.isCDATA(), xml.isWhitespace(),
                xml.text().toString().toStdString(), flags);
        break;
      case QXmlStreamReader::Comment:
        result.tokens.push_back("M|" + xml.text().toString().toStdString());
        break;
      case QXmlStreamReader::ProcessingInstruction:
        result.tokens.push_back("P|" + xml.processingInstructionTarget().toString().toStdString() +
                                "|" + xml.processingInstructionData().toString().toStdString());
        break;
      case QXmlStreamReader::EndDocument:
        FinishText(result.tokens, flags);
        return result;
      default:
        break;
    }
  }
}

Result ReadWithPull(const std::string& input) {
  Result result;
  std::vector<bool> flags;
  XmlPull xml(input);
  try {
    for (;;) {
      const XmlPull::Token token = xml.Next();
      if (token == XmlPull::Token::EndDocument) break;
      switch (token) {
        case XmlPull::Token::StartElement: {
          std::string line = "S|" + std::string(xml.namespaceUri()) + "|" + std::string(xml.name());
          for (const XmlPull::Attribute& a : xml.attributes()) {
            line += "|" + std::string(a.namespaceUri) + "|" + std::string(a.name) + "=" +
                    std::string(a.value);
          }
          result.tokens.push_back(line);
          break;
        }
        case XmlPull::Token::EndElement:
          result.tokens.push_back("E|" + std::string(xml.namespaceUri()) + "|" +
                                  std::string(xml.name()));
          break;
        case XmlPull::Token::Characters:
          AddText(result.tokens, xml.isCdata(), xml.isWhitespace(), std::string(xml.text()), flags);
          break;
        case XmlPull::Token::Comment:
          result.tokens.push_back("M|" + std::string(xml.text()));
          break;
        case XmlPull::Token::ProcessingInstruction:
          result.tokens.push_back("P|" + std::string(xml.target()) + "|" + std::string(xml.data()));
          break;
        default:
          break;
      }
    }
  } catch (const XmlPullError& error) {
    switch (error.kind()) {
      case XmlPullError::Kind::Incomplete:
        result.verdict = Verdict::Incomplete;
        break;
      case XmlPullError::Kind::Malformed:
        result.verdict = Verdict::Malformed;
        break;
      case XmlPullError::Kind::Doctype:
        result.verdict = Verdict::Doctype;
        break;
      case XmlPullError::Kind::TooDeep:
        result.verdict = Verdict::TooDeep;
        break;
      case XmlPullError::Kind::Encoding:
        result.verdict = Verdict::Encoding;
        break;
    }
    result.why = error.what();
  }
  FinishText(result.tokens, flags);
  return result;
}

// A character XML forbids anywhere in a document, as written (not as a reference).
bool HasForbiddenCharacter(const std::string& text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    if (c == 0xEF && k + 2 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0xBF &&
        static_cast<unsigned char>(text[k + 2]) >= 0xBE) {
      return true;
    }
  }
  return false;
}

// Whether the XML declaration (up to its "?>", or all there is) declares a namespace.
bool DeclarationHasXmlns(const std::string& input) {
  const std::size_t start = input.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  if (input.compare(start, 5, "<?xml") != 0) return false;
  return input.substr(start, input.find("?>", start) - start).find("xmlns") != std::string::npos;
}

bool HasNonAscii(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

// Whether the statement reader's linear pre-scan refuses this part before any XML reader sees
// it: an element with more than 256 attributes, more than 512 namespace declarations in scope
// (Qt's reader takes time with their square; such parts are left out).
bool RefusedBeforeParsing(const std::string& part) {
  XmlPull xml(part);
  std::vector<std::size_t> declared;
  std::size_t inScope = 0;
  try {
    for (;;) {
      const XmlPull::Token token = xml.Next();
      if (token == XmlPull::Token::EndDocument) return false;
      if (token == XmlPull::Token::StartElement) {
        const std::size_t n = xml.namespaceDeclarations().size();
        if (xml.attributes().size() + n > 256) return true;
        declared.push_back(n);
        inScope += n;
        if (inScope > 512) return true;
      } else if (token == XmlPull::Token::EndElement) {
        inScope -= declared.back();
        declared.pop_back();
      }
    }
  } catch (const XmlPullError&) {
    return false;
  }
}

// Why the two may differ on this input, or "" when they may not.
std::string Explained(const std::string& input, const Result& qt, const Result& pull) {
  const bool qtRefused = qt.verdict != Verdict::Read;
  const bool pullRefused = pull.verdict != Verdict::Read;
  if (pull.verdict == Verdict::Doctype && input.find("<!DOCTYPE") != std::string::npos) {
    return "DOCTYPE refused at its start";
  }
  if (pullRefused && qt.verdict != Verdict::Doctype && DeclarationHasXmlns(input)) {
    return "a namespace declaration in the XML declaration";
  }
  if (!qtRefused && pullRefused) {
    if (pull.verdict == Verdict::Encoding && qt.otherEncoding)
      return "an encoding other than UTF-8";
    if (qt.controlInAttributeName) return "a character XML forbids in an attribute name";
  }
  if (pull.verdict == Verdict::Malformed && qt.verdict != Verdict::Malformed &&
      QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size())).toUtf8() !=
          QByteArray(input.data(), static_cast<qsizetype>(input.size()))) {
    return "malformed UTF-8, which Qt leaves unchecked under some declared encoding names";
  }
  if (pull.verdict == Verdict::Malformed && qt.verdict != Verdict::Malformed &&
      HasForbiddenCharacter(input)) {
    return "a character XML forbids, in a name Qt reads past";
  }
  const bool nameRefused =
      qt.why == "Invalid XML name." ||
      qt.why.find("is an invalid processing instruction name") != std::string::npos;
  if (nameRefused && pull.verdict != Verdict::Malformed && HasNonAscii(input)) {
    return "a name character of XML 1.0's fifth edition";
  }
  if ((pull.verdict == Verdict::Encoding && qt.why.find("ncod") != std::string::npos) ||
      (pullRefused && qt.otherEncoding)) {
    return "an encoding other than UTF-8";  // Qt decoded it, or could not
  }
  return "";
}

const char* kInsertions[] = {
    "<",
    "&",
    "]]>",
    " xmlns:w=\"urn:x\"",
    " xmlns=\"\"",
    " xmlns=\"urn:d\"",
    " xmlns:p=\"urn:p\"",
    " xmlns:p=\"\"",
    " xmlns:xml=\"urn:x\"",
    " p:a=\"1\"",
    " w:val=\"2\"",
    " a=\"1\" a=\"2\"",
    "\xC3\xA9",          // é
    "\xE4\xB8\xAD",      // 中
    "\xC3\x97",          // ×
    "\xE3\x80\x80",      // ideographic space
    "\xCC\x81",          // combining acute
    "\xC2\xB7",          // middle dot
    "\xE2\x80\xA8",      // line separator
    "\xF0\x9F\x98\x80",  // an emoji (beyond the BMP)
    "\xEF\xBF\xBE",      // U+FFFE
    "\xC3",              // a cut sequence
    "\xED\xA0\x80",      // a surrogate
    "\xC0\xAF",          // an overlong form
    "\x01",
    "\x7F",
    "&#x1;",
    "&#xD800;",
    "&#65;",
    "&#x10FFFF;",
    "&#X41;",
    "&amp;",
    "&lt;",
    "&nbsp;",
    "&#32;",
    "<!--",
    "-->",
    "--",
    "<![CDATA[",
    "<![CDATA[x]]>",
    "<?pi x?>",
    "<?xml version=\"1.0\"?>",
    "<!DOCTYPE x>",
    "\r",
    "\r\n",
    "'",
    "\"",
    "/>",
    ">",
    "</w:p>",
    "<w:p>",
    "<w:r/>",
    "=",
    ":",
    " ",
    "\t",
};

std::string Mutate(const std::string& part, std::mt19937_64& random) {
  std::string s = part;
  const int edits = 1 + static_cast<int>(random() % 3);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
    switch (random() % 6) {
      case 0:  // a byte replaced
        if (!s.empty()) s[std::min(at, s.size() - 1)] = static_cast<char>(random() % 256);
        break;
      case 1:  // a bit flipped
        if (!s.empty()) s[std::min(at, s.size() - 1)] ^= static_cast<char>(1u << (random() % 8));
        break;
      case 2:  // cut short
        s.resize(at);
        break;
      case 3:  // a piece of markup or text inserted
        s.insert(at, kInsertions[random() % (sizeof kInsertions / sizeof *kInsertions)]);
        break;
      case 4: {  // a span deleted
        const std::size_t n =
            std::min<std::size_t>(1 + random() % 16, s.size() - std::min(at, s.size()));
        s.erase(std::min(at, s.size()), n);
        break;
      }
      default: {  // a span copied elsewhere
        if (s.empty()) break;
        const std::size_t from = random() % s.size();
        const std::size_t n = std::min<std::size_t>(1 + random() % 40, s.size() - from);
        s.insert(at, s.substr(from, n));
        break;
      }
    }
  }
  return s;
}

std::vector<std::pair<std::string, std::string>> XmlPartsOf(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> parts;
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (path.size() < 5 || path.substr(path.size() - 5) != ".docx") {
    // An XML file, or an input of the parts fuzzer: its parts set apart by 0xFF bytes.
    std::size_t start = 0;
    for (int n = 0;; ++n) {
      const std::size_t end = bytes.find('\xFF', start);
      parts.emplace_back(path + ":" + std::to_string(n), bytes.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return parts;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return parts;  // a file the reader refuses before any XML: nothing to compare
  }
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(k), 0);
    const bool xml = (name.size() > 4 && name.substr(name.size() - 4) == ".xml") ||
                     (name.size() > 5 && name.substr(name.size() - 5) == ".rels");
    zip_stat_t stat;
    if (!xml || zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat) != 0 ||
        stat.size > (4u << 20)) {
      continue;
    }
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
    if (entry == nullptr) continue;
    std::string data(stat.size, '\0');
    const zip_int64_t got = zip_fread(entry, data.data(), data.size());
    zip_fclose(entry);
    if (got == static_cast<zip_int64_t>(data.size())) parts.emplace_back(path + ":" + name, data);
  }
  zip_discard(archive);
  return parts;
}

constexpr std::size_t kMutatedUpTo = 256u << 10;

std::string Shown(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 400)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t mutations = 100;
  std::uint64_t seed = 1;
  std::string save;
  std::vector<std::string> files;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--mutations" && k + 1 < argc) {
      mutations = std::stoull(argv[++k]);
    } else if (arg == "--seed" && k + 1 < argc) {
      seed = std::stoull(argv[++k]);
    } else if (arg == "--save" && k + 1 < argc) {
      save = argv[++k];
    } else {
      files.push_back(arg);
    }
  }
  std::vector<std::pair<std::string, std::string>> parts;
  std::size_t leftOut = 0;
  for (const std::string& file : files) {
    for (auto& part : XmlPartsOf(file)) {
      if (RefusedBeforeParsing(part.second)) {
        ++leftOut;
      } else {
        parts.push_back(std::move(part));
      }
    }
  }
  if (parts.empty()) {
    std::cerr << "no XML parts in the files named\n";
    return 2;
  }

  std::mt19937_64 random(seed);
  std::map<std::string, std::size_t> counts;  // verdict pairs and explained differences
  std::size_t compared = 0;
  std::size_t failures = 0;
  const auto compare = [&](const std::string& where, const std::string& input) {
    ++compared;
    const Result qt = ReadWithQt(input);
    const Result pull = ReadWithPull(input);
    const bool same =
        qt.verdict == pull.verdict && (qt.verdict != Verdict::Read || qt.tokens == pull.tokens);
    if (same) {
      ++counts[std::string("agree: ") + Name(qt.verdict)];
      return;
    }
    const std::string why = Explained(input, qt, pull);
    if (!why.empty()) {
      ++counts["by design (" + why + "): Qt " + Name(qt.verdict) + ", pull " + Name(pull.verdict)];
      return;
    }
    ++counts[std::string("DIFFER: Qt ") + Name(qt.verdict) + ", pull " + Name(pull.verdict)];
    if (++failures <= 12) {
      std::cout << "DIFFERENCE in " << where << ": Qt " << Name(qt.verdict) << " (" << qt.why
                << "), pull " << Name(pull.verdict) << " (" << pull.why
                << ")\n  input: " << Shown(input) << "\n";
      for (std::size_t t = 0; t < std::max(qt.tokens.size(), pull.tokens.size()); ++t) {
        const std::string a = t < qt.tokens.size() ? qt.tokens[t] : "(none)";
        const std::string b = t < pull.tokens.size() ? pull.tokens[t] : "(none)";
        if (a != b) {
          std::cout << "  token " << t << ": Qt " << Shown(a) << "\n  token " << t << ": pull "
                    << Shown(b) << "\n";
          break;
        }
      }
      if (!save.empty()) {
        std::ofstream(save + "/difference-" + std::to_string(failures) + ".xml", std::ios::binary)
            << input;
      }
    }
  };
  for (const auto& [where, part] : parts) {
    compare(where, part);
    if (part.size() > kMutatedUpTo) continue;  // compared as it is only: each read takes long
    for (std::size_t m = 0; m < mutations; ++m) compare(where, Mutate(part, random));
  }
  std::cout << parts.size() << " XML parts (" << leftOut << " left out: refused before parsing), "
            << compared << " inputs compared (seed " << seed << ", " << mutations
            << " mutations of each part up to " << (kMutatedUpTo >> 10) << " KiB)\n";
  for (const auto& [what, count] : counts) std::cout << "  " << count << "  " << what << "\n";
  std::cout << (failures == 0 ? "no other difference\n"
                              : std::to_string(failures) + " inputs read differently\n");
  return failures == 0 ? 0 : 1;
}
