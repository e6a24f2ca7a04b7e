// Reading back the case of a PDF statement: the real PDF writer's output, the same file after
// the updates and re-packing other programs make, and damaged or hostile files, which are
// refused with a message or read without a case, never crash and never hang.
#include "formats/pdf/pdf_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#endif

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/pdf/pdf_writer.h"
#include "formats/shared/package.h"
#include "formats/statement_file.h"

namespace valdoria {
namespace {

// The writer starts an application for this process; it ends after the last test.
class PdfSessionEnvironment : public testing::Environment {
 public:
  void TearDown() override { session_.reset(); }

 private:
  std::optional<PdfSession> session_{std::in_place};
};
testing::Environment* const kPdfSession =
    testing::AddGlobalTestEnvironment(new PdfSessionEnvironment);

class FixedCase final : public EmbeddedCase {
 public:
  explicit FixedCase(std::string xml) : xml_(std::move(xml)) {}
  std::string XmlFor(const ReportDocument&, std::chrono::system_clock::time_point) const override {
    return xml_;
  }

 private:
  std::string xml_;
};

std::string CaseXml(const std::string& pressure) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<case xmlns=\"";
  xml += kCaseNamespace;
  xml += "\"><boxes><box name=\"Text1\">" + pressure + "</box>";
  // Enough of it that the writer's compression matters.
  for (int k = 0; k < 200; ++k) xml += "<note>安全阀的喉径 " + std::to_string(k) + "</note>";
  return xml + "</boxes></case>\n";
}

std::string StatementPdf(const std::optional<std::string>& caseXml) {
  ReportDocument document;
  document.SetFontName("宋体");
  document.TypeText("气体计算书\r设计压力 1.0 MPa");
  StatementMetadata metadata{"气体计算书", std::chrono::system_clock::now(), nullptr};
  if (caseXml) metadata.statementCase = std::make_shared<FixedCase>(*caseXml);
  return PdfBytes(document, metadata);
}

const std::string& Original() {
  static const std::string bytes = StatementPdf(CaseXml("1.0"));
  return bytes;
}

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                     reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())),
            Z_OK);
  out.resize(size);
  return out;
}

std::string Stream(const std::string& dictionary, const std::string& data) {
  return "<<" + dictionary + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data +
         "\nendstream";
}

// The file with these objects added as an update at its end, as an editor saves a change:
// the objects, their cross-reference section and a trailer pointing back to the previous one.
std::string WithUpdate(const std::string& pdf, const std::map<int, std::string>& objects,
                       const std::string& root = "2 0 R") {
  const std::size_t startxref = pdf.rfind("startxref");
  EXPECT_NE(startxref, std::string::npos);
  const std::string previous = std::to_string(std::stoul(pdf.substr(startxref + 9)));
  int size = 0;
  for (std::size_t at = pdf.find("/Size "); at != std::string::npos;
       at = pdf.find("/Size ", at + 1)) {
    size = std::max(size, std::stoi(pdf.substr(at + 6, 12)));
  }
  std::string out = pdf;
  std::map<int, std::size_t> offsets;
  for (const auto& [number, body] : objects) {
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    size = std::max(size, number + 1);
  }
  const std::size_t xref = out.size();
  out += "xref\n";
  for (const auto& [number, offset] : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += std::to_string(number) + " 1\n" + line;
  }
  out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + root + " /Prev " + previous +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// The object number of the writer's Filespec dictionary of the case.
int FileSpecNumber(const std::string& pdf) {
  const std::size_t name = pdf.find("/F (valdoria-case.xml)");
  const std::size_t object = name == std::string::npos ? name : pdf.rfind(" 0 obj", name);
  if (object == std::string::npos) return 0;
  const std::size_t start = pdf.find_last_not_of("0123456789", object - 1) + 1;
  return std::stoi(pdf.substr(start, object - start));
}

// A Filespec dictionary of the case whose embedded file is object `file`.
std::string FileSpec(int file) {
  return "<< /Type /Filespec /F (valdoria-case.xml) /UF <FEFF00760061006C0064006F007200690061002D"
         "0063006100730065002E0078006D006C> /EF << /F " +
         std::to_string(file) + " 0 R >> >>";
}

TEST(PdfReader, ReadsTheCaseThePdfWriterEmbedded) {
  const StatementFileContents contents = ReadStatementData(Original());
  ASSERT_TRUE(contents.caseXml);
  EXPECT_EQ(*contents.caseXml, CaseXml("1.0"));
  EXPECT_FALSE(contents.visibleTextRead);
  EXPECT_TRUE(contents.text.paragraphs.empty());

  // The same through the file, whatever its name says.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("计算书.docx"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Original().data(), static_cast<qint64>(Original().size()));
  file.close();
  EXPECT_EQ(ReadStatementFile(path.toStdString()).caseXml, CaseXml("1.0"));
}

TEST(PdfReader, APdfWithoutAttachmentHasNoCase) {
  const StatementFileContents contents = ReadStatementData(StatementPdf(std::nullopt));
  EXPECT_FALSE(contents.caseXml);
  EXPECT_FALSE(contents.visibleTextRead);
}

// The case a PDF carries is read by the same pull reader as a .docx's case part, and bounded
// the same way before it is: too many attributes on an element or namespace declarations in
// scope refuse the file, naming the embedded file; at the limits it is read.
TEST(PdfReader, TheEmbeddedCaseIsBoundedAsADocxCasePartIs) {
  // A start tag with `count` attributes, or namespace declarations, each of a name of its own.
  const auto start = [](const char* name, const char* attribute, int count) {
    std::string xml = "<" + std::string(name);
    for (int k = 0; k < count; ++k) {
      xml +=
          " " + std::string(attribute) + std::to_string(k) + "=\"urn:x" + std::to_string(k) + "\"";
    }
    return xml + ">";
  };
  const auto withinCase = [](const std::string& inner) {
    std::string xml = CaseXml("1.0");
    xml.insert(xml.find("</case>"), inner);
    return xml;
  };
  struct Row {
    const char* name;
    std::string xml;
    const char* refusal;  // nullptr: read
  };
  const Row rows[] = {
      {"256 attributes", withinCase(start("e", "a", 256) + "</e>"), nullptr},
      {"257 attributes", withinCase(start("e", "a", 257) + "</e>"), "有元素带有256个以上的属性"},
      // The case's own default namespace is one of them.
      {"512 namespace declarations in scope",
       withinCase(start("e", "xmlns:p", 256) + start("f", "xmlns:q", 255) + "</f></e>"), nullptr},
      {"513 namespace declarations in scope",
       withinCase(start("e", "xmlns:p", 256) + start("f", "xmlns:q", 255) +
                  start("g", "xmlns:r", 1) + "</g></f></e>"),
       "同时有效的命名空间声明超过512个"},
  };
  for (const Row& row : rows) {
    if (row.refusal == nullptr) {
      EXPECT_EQ(ReadStatementData(StatementPdf(row.xml)).caseXml, row.xml) << row.name;
      continue;
    }
    try {
      ReadStatementData(StatementPdf(row.xml));
      ADD_FAILURE() << row.name << ": read";
    } catch (const StatementReadError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(row.refusal), std::string::npos) << row.name << ": " << what;
      EXPECT_NE(what.find(kCaseAttachmentName), std::string::npos) << row.name << ": " << what;
    }
  }
}

// What other programs do to the file: the reader finds the case they leave, the latest one.
TEST(PdfReader, FindsTheCaseAfterUpdatesAndRepacking) {
  const std::string& pdf = Original();
  const int fileSpecObject = FileSpecNumber(pdf);
  ASSERT_GT(fileSpecObject, 0);
  const std::string altered = CaseXml("9.9");
  std::string objectStream;  // the Filespec dictionary packed into an object stream
  {
    const std::string body = FileSpec(901);
    const std::string header = std::to_string(fileSpecObject) + " 0 ";
    const std::string data = header + body;
    objectStream = Stream(
        "/Type /ObjStm /N 1 /First " + std::to_string(header.size()) + " /Filter /FlateDecode",
        Deflate(data));
  }
  struct Row {
    const char* name;
    std::string pdf;
    std::string expected;
  };
  const Row rows[] = {
      {"the case replaced, uncompressed",
       WithUpdate(pdf,
                  {{900, Stream("/Type /EmbeddedFile", altered)}, {fileSpecObject, FileSpec(900)}}),
       altered},
      {"the case replaced, compressed, its length an object of its own",
       WithUpdate(
           pdf,
           {{900, "<< /Type /EmbeddedFile /Filter [/FlateDecode] /Length 902 0 R >>\nstream\n" +
                      Deflate(altered) + "\nendstream"},
            {902, std::to_string(Deflate(altered).size())},
            {fileSpecObject, FileSpec(900)}}),
       altered},
      {"the Filespec dictionary moved into an object stream",
       WithUpdate(pdf, {{901, Stream("/Type /EmbeddedFile", altered)}, {903, objectStream}}),
       altered},
      {"the name tree dropped from the catalog",
       WithUpdate(pdf, {{904, "<< /Type /Catalog /Pages 3 0 R >>"}}, "904 0 R"), CaseXml("1.0")},
      {"a name tree whose node is its own child",
       WithUpdate(pdf,
                  {{904, "<< /Type /Catalog /Pages 3 0 R /Names 905 0 R >>"},
                   {905, "<< /EmbeddedFiles 906 0 R >>"},
                   {906, "<< /Kids [906 0 R 906 0 R] >>"}},
                  "904 0 R"),
       CaseXml("1.0")},
      {"an object nested a hundred thousand deep",
       WithUpdate(pdf, {{907, std::string(100000, '[') + std::string(100000, ']')}}),
       CaseXml("1.0")},
      {"the cross-reference table and trailer cut off", pdf.substr(0, pdf.rfind("xref")),
       CaseXml("1.0")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const StatementFileContents contents = ReadStatementData(row.pdf);
    ASSERT_TRUE(contents.caseXml);
    EXPECT_EQ(*contents.caseXml, row.expected);
  }
}

#ifndef _WIN32
// Re-saved by another program (qpdf): the objects renumbered, packed into compressed object
// streams with a cross-reference stream, or the file linearized.
TEST(PdfReader, FindsTheCaseInAFileReSavedByQpdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString original = dir.filePath(QStringLiteral("statement.pdf"));
  QFile file(original);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Original().data(), static_cast<qint64>(Original().size()));
  file.close();
  const QStringList ways[] = {{"--object-streams=generate", "--compress-streams=y"},
                              {"--qdf", "--object-streams=disable"},
                              {"--linearize", "--object-streams=generate"}};
  for (const QStringList& way : ways) {
    SCOPED_TRACE(way.join(' ').toStdString());
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    QFile::remove(saved);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), way + QStringList{original, saved});
    ASSERT_TRUE(qpdf.waitForFinished(60000));
    ASSERT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
    const StatementFileContents contents = ReadStatementFile(saved.toStdString());
    ASSERT_TRUE(contents.caseXml);
    EXPECT_EQ(*contents.caseXml, CaseXml("1.0"));
  }
}

// Encrypted by qpdf: with an owner password only (it opens without one), and with a user
// password; RC4 and AES. Either way the file is named encrypted, never "no case".
TEST(PdfReader, AnEncryptedFileIsRefusedAsEncrypted) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString original = dir.filePath(QStringLiteral("statement.pdf"));
  QFile file(original);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Original().data(), static_cast<qint64>(Original().size()));
  file.close();
  const QStringList ways[] = {
      {"--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n", "--"},
      {"--encrypt", "user", "owner", "256", "--"},
      {"--object-streams=generate", "--encrypt", "", "owner", "256", "--"}};
  for (const QStringList& way : ways) {
    SCOPED_TRACE(way.join(' ').toStdString());
    const QString saved = dir.filePath(QStringLiteral("encrypted.pdf"));
    QFile::remove(saved);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), way + QStringList{original, saved});
    ASSERT_TRUE(qpdf.waitForFinished(60000));
    ASSERT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
    try {
      ReadStatementFile(saved.toStdString());
      ADD_FAILURE() << "read";
    } catch (const StatementEncryptedError& error) {
      EXPECT_STREQ(error.what(), "PDF文件已加密，无法校核");
    }
  }
}
#endif

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

// `count` object streams of these compressed bytes, numbered from 900.
std::map<int, std::string> ObjectStreams(int count, const std::string& deflated) {
  std::map<int, std::string> out;
  for (int k = 0; k < count; ++k) {
    out[900 + k] = Stream("/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode", deflated);
  }
  return out;
}

// The data deflated `stages` times: stored within, so that every stage is as large as the
// data, compressed outermost, so that the file stays small.
std::string NestedDeflate(std::string data, int stages) {
  for (int k = 1; k < stages; ++k) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    EXPECT_EQ(
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 0),
        Z_OK);
    out.resize(size);
    data = std::move(out);
  }
  return Deflate(data);
}

std::string FlateChain(int stages) {
  return "/Filter [" + Repeated("/FlateDecode ", stages) + "]";
}

constexpr char kEncryptDictionary[] =
    "<< /Filter /Standard /V 2 /R 3 /Length 128 /P -4 /O <0000> /U <0000> >>";

TEST(PdfReader, DamagedOrHostileFilesAreRefusedWithAReason) {
  const std::string& pdf = Original();
  const int fileSpecObject = FileSpecNumber(pdf);
  StatementReadLimits fewObjects;
  fewObjects.pdfObjects = 5;
  struct Row {
    const char* name;
    std::string bytes;
    StatementReadLimits limits;
    const char* message;  // a part of it
  };
  const std::string bomb = Deflate(std::string(8u << 20, ' '));
  std::string manyNumbers = "[";
  for (int k = 0; k < 2000000; ++k) manyNumbers += "7 ";
  manyNumbers += "]";
  std::string manyKeys = "<<";
  for (int k = 0; k < 500000; ++k) manyKeys += "/k" + std::to_string(k) + " 0 ";
  manyKeys += ">>";
  const Row rows[] = {
      {"neither format", "just some text", {}, "既不是Word文档（.docx），也不是PDF文件"},
      {"a header and nothing else", "%PDF-1.4\n%%EOF\n", {}, "找不到任何对象"},
      {"too many objects", pdf, fewObjects, "对象过多"},
      {"an array of two million numbers", WithUpdate(pdf, {{908, manyNumbers}}), {}, "数据过多"},
      {"a case that inflates beyond its limit",
       WithUpdate(pdf,
                  {{900, Stream("/Filter /FlateDecode", bomb)}, {fileSpecObject, FileSpec(900)}}),
       {},
       "解压后超过1024 KiB"},
      {"a case in a compression the reader does not undo",
       WithUpdate(pdf,
                  {{900, Stream("/Filter /LZWDecode", "abc")}, {fileSpecObject, FileSpec(900)}}),
       {},
       "不能解码的压缩方式（/LZWDecode）"},
      {"a case whose compressed bytes are damaged",
       WithUpdate(pdf, {{900, Stream("/Filter /FlateDecode", "x\x9c not deflate")},
                        {fileSpecObject, FileSpec(900)}}),
       {},
       "已损坏"},
      {"an object stream that inflates beyond its limit",
       WithUpdate(pdf, {{900, Stream("/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode", bomb)}}),
       {},
       "对象流解压后超过4096 KiB"},
      {"objects streams whose inflating adds up beyond the reading's work",
       WithUpdate(pdf, ObjectStreams(40, Deflate("1 0 0" + std::string(2u << 20, ' ')))),
       {},
       "读取这个PDF文件需要处理的数据过多"},
      {"a chain of Flate filters, every stage as large as the last",
       WithUpdate(pdf,
                  {{900, Stream(FlateChain(200), NestedDeflate(std::string(1u << 19, ' '), 200))},
                   {fileSpecObject, FileSpec(900)}}),
       {},
       "读取这个PDF文件需要处理的数据过多"},
      {"an object stream whose objects all point at one unterminated string",
       WithUpdate(pdf, {{900, Stream("/Type /ObjStm /N 100000 /First 400000 /Filter /FlateDecode",
                                     Deflate(Repeated("1 0 ", 100000) + "(" +
                                             std::string(1u << 20, 'a')))}}),
       {},
       "PDF文件中的数据过多"},
      {"a dictionary of half a million keys", WithUpdate(pdf, {{908, manyKeys}}), {}, "数据过多"},
      {"an encrypted file",
       WithUpdate(pdf, {{950, kEncryptDictionary}}, "2 0 R /Encrypt 950 0 R"),
       {},
       "PDF文件已加密，无法校核"},
      {"a case cut off in its middle",
       WithUpdate(pdf,
                  {{900, Stream("/Filter /FlateDecode", Deflate(CaseXml("2.0")).substr(0, 100))},
                   {fileSpecObject, FileSpec(900)}}),
       {},
       "已损坏"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      ReadStatementData(row.bytes, row.limits);
      ADD_FAILURE() << "read";
    } catch (const StatementReadError& error) {
      EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
    }
  }
  // Cut before the case's objects: a PDF without a case, or a damaged one; never a case.
  for (std::size_t size : {std::size_t{10}, std::size_t{1000}, pdf.size() / 2}) {
    try {
      EXPECT_FALSE(ReadStatementData(pdf.substr(0, size)).caseXml) << size;
    } catch (const StatementReadError&) {
    }
  }
}

// A file that is no regular file is refused at once; opening a FIFO used to wait for a writer
// for ever.
TEST(StatementFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Row {
    std::string path;
    const char* message;
  };
  std::vector<Row> rows = {
      {dir.path().toStdString(), "这是一个文件夹，不是文件"},
      {dir.filePath("missing.pdf").toStdString(), "无法打开文件（文件不存在）"}};
#ifndef _WIN32
  const std::string fifo = dir.filePath("fifo.pdf").toStdString();
  ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
  rows.push_back({fifo, "这不是普通文件"});
  rows.push_back({"/dev/null", "这不是普通文件"});
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    try {
      ReadStatementFile(row.path);
      ADD_FAILURE() << "read";
    } catch (const StatementReadError& error) {
      EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
    }
  }
}

#ifdef _WIN32
// A statement another program holds open without sharing it (Word with its document) is said
// to be in use, not to be unreadable for want of permission.
TEST(StatementFile, AStatementHeldOpenByAnotherProgramIsInUse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("计算书.pdf"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Original().data(), static_cast<qint64>(Original().size()));
  }
  int held = -1;
  ASSERT_EQ(::_wsopen_s(&held, reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDWR | _O_BINARY,
                        _SH_DENYRW, _S_IREAD | _S_IWRITE),
            0);
  try {
    ReadStatementFile(path.toStdString());
    ADD_FAILURE() << "read";
  } catch (const StatementReadError& error) {
    EXPECT_NE(std::string(error.what()).find("文件正被其他程序使用"), std::string::npos)
        << error.what();
  }
  ::_close(held);
  EXPECT_NO_THROW(ReadStatementFile(path.toStdString()));
}
#endif

// Random damage to a real statement: each mutant is read or refused with StatementReadError;
// nothing else may happen (the sanitizer build runs this too).
TEST(PdfReader, RandomMutationsOfAStatementAreReadOrRefused) {
  const std::string& pdf = Original();
  std::mt19937 random(20261222);
  const auto uniform = [&](std::size_t below) {
    return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
  };
  // Half the damage lands in the file's last part, where the case, the name tree, the
  // catalog and the cross-reference table are.
  const auto position = [&](const std::string& bytes) {
    const std::size_t tail = std::min<std::size_t>(bytes.size(), 3000);
    return uniform(2) == 0 ? uniform(bytes.size()) : bytes.size() - 1 - uniform(tail);
  };
  const std::string tokens = "()<>[]/%#\\ \n0123456789R";
  int read = 0;
  int refused = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string bytes = pdf;
    for (int edits = 1 + static_cast<int>(uniform(4)); edits > 0; --edits) {
      const std::size_t at = position(bytes);
      switch (uniform(6)) {
        case 0:
          bytes[at] = static_cast<char>(uniform(256));
          break;
        case 1:
          bytes[at] = tokens[uniform(tokens.size())];
          break;
        case 2:
          bytes.erase(at, 1 + uniform(64));
          break;
        case 3:
          bytes.insert(at, bytes.substr(position(bytes), 1 + uniform(200)));
          break;
        case 4:
          bytes.resize(at + 1);
          break;
        default:
          bytes.insert(at, std::string(1 + uniform(40), tokens[uniform(tokens.size())]));
      }
      if (bytes.size() < 8) bytes = "%PDF-1.4";
    }
    try {
      read += ReadStatementData(bytes).caseXml.has_value();
    } catch (const StatementReadError&) {
      ++refused;
    }
  }
  // The mutants are no mere copies, nor all destroyed.
  EXPECT_GT(read, 100);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace valdoria
