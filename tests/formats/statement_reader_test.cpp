// The statement reader on statements edited as a word processor or a forger would edit them:
// what it reads and what it finds, the entry names and shapes of XML that refuse the file, and
// the reasons it gives in the program's own words.
#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/report_document.h"
#include "formats/docx/docx_reader.h"
#include "formats/docx/docx_writer.h"
#include "formats/shared/package.h"
#include "formats/statement_file.h"
#include "platform/report_error.h"

namespace valdoria {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The tests find this number in word/document.xml and swap it for other markup, so it must stay
// the same text as the number inside kWsLine. Replace takes the first match, so the number must
// not appear earlier in the statement either.
constexpr const char* kValue = "1534.249";
constexpr const char* kWsLine = "安全泄放量Ws=1534.249kg/h";

// Each \r ends a paragraph, so the three typed lines leave a fourth, empty one, and the Ws line is
// paragraph 2 counted from 0. The tests rely on that index, on the count of four and on the exact
// header text, so a change here has to be carried into their expectations.
std::string Statement() {
  ReportDocument document;
  document.TypeText("Valdoria说明书\r设计压力：P=1.00MPa\r");
  document.TypeText(std::string(kWsLine) + "\r");
  document.SetHeaderText("ValdoriaV2.0");
  return DocxBytes(document, {"气体计算书", {}});
}

// Turns a zip into a list of names and unpacked data, in the archive's own order, so that a test
// can edit parts as plain strings and hand the list to Zip.
Entries Unzip(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer: it reads straight from `bytes`, which must stay
  // alive until the archive is discarded below.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  Entries entries;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat);
    // The string takes the entry's uncompressed size up front, so a single read can fill it whole.
    std::string data(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
    zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    entries.emplace_back(stat.name, std::move(data));
  }
  // Discarding closes the archive without writing anything, which suits one opened read-only, and
  // also releases the source it took over.
  zip_discard(archive);
  return entries;
}

// The CRC-32 that zip uses, worked out bit by bit with no table. `0ul - (crc & 1)` is all ones
// when the low bit is set and 0 otherwise, so the polynomial is mixed in only for a set bit.
// Masking with a 32-bit constant keeps the result right where unsigned long has 64 bits. Empty
// data gives 0.
unsigned long Crc32(const std::string& data) {
  unsigned long crc = 0xFFFFFFFFul;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFul;
}

// The entries stored in a new zip, in order, names as given (duplicates too: libzip's own
// archive would refuse them, so the central directory is written by hand).
std::string Zip(const Entries& entries) {
  // Two buffers grow side by side: `out` takes each entry's local header and data, `directory` the
  // matching central record. The directory can only be appended once all the entries are in place.
  std::string out;
  std::string directory;
  // Zip numbers are little-endian. Writing them byte by byte, low byte first, gives the same file
  // on any host: 0x0102 becomes 02 01.
  const auto u16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  const auto u32 = [&u16](std::string& s, unsigned long v) {
    u16(s, v & 0xFFFF);
    u16(s, (v >> 16) & 0xFFFF);
  };
  for (const auto& [name, data] : entries) {
    const unsigned long crc = Crc32(data);
    // Taken before the local header is appended, because the central record must point at the
    // start of that header. The first entry gets 0.
    const unsigned long offset = out.size();
    u32(out, 0x04034b50);
    // The version needed (2.0), then flags, method, time and date, all 0. Method 0 means stored,
    // so the data stands uncompressed in the file; tests that search or damage the zipped bytes
    // depend on that.
    u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0);
    // Stored data has the same packed and unpacked size, so the size is written twice. The central
    // record below repeats the checksum and both sizes, and must agree with these.
    u32(out, crc), u32(out, data.size()), u32(out, data.size());
    u16(out, name.size()), u16(out, 0);
    out += name + data;
    u32(directory, 0x02014b50);
    u16(directory, 20), u16(directory, 20), u16(directory, 0), u16(directory, 0);
    u16(directory, 0), u16(directory, 0);
    u32(directory, crc), u32(directory, data.size()), u32(directory, data.size());
    // Name length, then no extra field, no comment and disk 0. The attributes that follow are 0
    // too, and the entry's offset closes the fixed part of the record.
    u16(directory, name.size()), u16(directory, 0), u16(directory, 0), u16(directory, 0);
    u16(directory, 0), u32(directory, 0), u32(directory, offset);
    directory += name;
  }
  // The end record needs the directory's position, which is the length of everything written
  // before it.
  const unsigned long start = out.size();
  out += directory;
  u32(out, 0x06054b50);
  u16(out, 0), u16(out, 0), u16(out, entries.size()), u16(out, entries.size());
  // The final 16-bit 0 is the length of the archive comment, so it forms the last two bytes of the
  // file. AFileIsOneFormat overwrites exactly those two bytes to add a comment.
  u32(out, directory.size()), u32(out, start), u16(out, 0);
  return out;
}

// Gives a reference to the data of the first entry with this name, and adds an empty entry at the
// end if there is none. The reference points into the vector, so it must not be used after another
// entry is added. A misspelt name yields an empty part, which a following Replace reports because
// it finds nothing there.
std::string& Part(Entries& entries, const std::string& name) {
  for (auto& [n, data] : entries) {
    if (n == name) return data;
  }
  entries.emplace_back(name, "");
  return entries.back().second;
}

// Changes the first match only. If the text is missing, the assertion records a failure and leaves
// this function, but the calling test runs on with the text unchanged; the failure message names
// the text that was sought.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The value's w:t closed around `markup`: "…Ws=</w:t></w:r>MARKUP<w:r><w:t>kg/h…".
std::string AroundValue(const std::string& markup) {
  return std::string("</w:t></w:r>") + markup + "<w:r><w:t xml:space=\"preserve\">";
}

// One run of text, with a w:rPr only when properties are given. Nothing is escaped, so both
// arguments go in as raw XML; some tests use this to place whole elements.
std::string WRun(const std::string& text, const std::string& properties = "") {
  return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + properties + "</w:rPr>") + "<w:t>" +
         text + "</w:t></w:r>";
}

// Joins the codes with a bare comma in the order found, e.g. "drawing,text-box". No findings give
// "", so a row expecting "" demands that the reader found nothing at all.
std::string FindingsText(const std::vector<ReadFinding>& findings) {
  std::string out;
  for (ReadFinding f : findings) out += std::string(out.empty() ? "" : ",") + ReadFindingCode(f);
  return out;
}

// Each row puts its markup in place of the Ws number, reads the rezipped file and compares both
// the text and the findings. Checking the two together shows whether doubtful content was dropped
// from the text, kept in it, or merely reported.
TEST(StatementReader, ReadsWhatAWordProcessorShowsAndFindsWhatItCannot) {
  struct Row {
    const char* what;
    std::string value;         // markup standing for the value in the Ws paragraph
    std::string ws;            // the Ws paragraph read
    std::string findings;      // their codes, in the order met
    std::string documentEdit;  // "": none; else `from=>to` applied to the document
  };
  const std::string ws = kWsLine;
  const std::string w14 = "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
  // The expected text shows how the reader treats each construct. Hidden text is left out: a
  // hidden "1" before "534.249" leaves Ws=534.249. A symbol is read as its character: 0039 is the
  // digit 9, hence 91534.249. Tracked deletions and moved text stay in, so "1" and "534.249" still
  // make 1534.249. Of alternative content the Choice is read and not the Fallback, and a field
  // contributes its result, not its instruction.
  const std::vector<Row> rows = {
      // What word processors add when they re-save: harmless.
      {"runs split, revision ids, proofing marks, bookmarks, rendered breaks, noProof",
       "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:proofErr w:type=\"spellStart\"/>" +
           WRun("15", "<w:noProof/><w:lang w:val=\"en-US\"/>") +
           "<w:r "
           "w:rsidR=\"00A1B2C3\"><w:lastRenderedPageBreak/><w:softHyphen/><w:t>34.249</w:t></w:r>"
           "<w:proofErr w:type=\"spellEnd\"/><w:bookmarkEnd w:id=\"0\"/>",
       ws, "", ""},
      {"wrappers that show their content",
       "<w:hyperlink r:id=\"x\"><w:customXml w:element=\"v\">"
       "<w:smartTag w:element=\"n\"><w:sdt><w:sdtPr><w:alias "
       "w:val=\"a\"/></w:sdtPr><w:sdtContent>" +
           WRun(kValue) + "</w:sdtContent></w:sdt></w:smartTag></w:customXml></w:hyperlink>",
       ws, "", ""},
      {"vanish switched off", WRun(kValue, "<w:vanish w:val=\"0\"/>"), ws, "", ""},
      {"left-to-right embedding", "<w:dir w:val=\"ltr\">" + WRun(kValue) + "</w:dir>", ws, "", ""},
      // Shown otherwise than read, or not read at all: found.
      {"hidden run", WRun("1", "<w:vanish/>") + WRun("534.249"), "安全泄放量Ws=534.249kg/h",
       "hidden-text", ""},
      {"hidden paragraph mark", WRun(kValue), ws, "hidden-text",
       "<w:pPr>=><w:pPr><w:rPr><w:vanish/></w:rPr>"},
      {"special vanish", WRun(kValue, "<w:specVanish/>"), "安全泄放量Ws=kg/h", "hidden-text", ""},
      {"text box",
       WRun(kValue) +
           "<w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox>"
           "<w:txbxContent><w:p>" +
           WRun("1034.249") + "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>",
       ws, "drawing,text-box", ""},
      {"symbol", "<w:r><w:sym w:font=\"Arial\" w:char=\"0039\"/></w:r>" + WRun(kValue),
       "安全泄放量Ws=91534.249kg/h", "symbol", ""},
      {"alternative content",
       "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/"
       "markup-compatibility/2006\"><mc:Choice Requires=\"w99\">" +
           WRun(kValue) + "</mc:Choice><mc:Fallback>" + WRun("1034.249") +
           "</mc:Fallback></mc:AlternateContent>",
       ws, "alternate-content", ""},
      {"simple field", "<w:fldSimple w:instr=\" =1034.249 \">" + WRun(kValue) + "</w:fldSimple>",
       ws, "field", ""},
      {"complex field",
       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>QUOTE 1034.249"
       "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
           WRun(kValue) + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
       ws, "field", ""},
      {"tracked insertion", "<w:ins w:id=\"1\" w:author=\"x\">" + WRun(kValue) + "</w:ins>", ws,
       "revisions", ""},
      {"tracked deletion",
       "<w:del w:id=\"1\" w:author=\"x\">" + WRun("1") + "</w:del>" + WRun("534.249"), ws,
       "revisions", ""},
      {"tracked move", "<w:moveFrom w:id=\"1\" w:author=\"x\">" + WRun(kValue) + "</w:moveFrom>",
       ws, "revisions", ""},
      {"tracked formatting",
       WRun(kValue,
            "<w:b/><w:rPrChange w:id=\"1\" w:author=\"x\"><w:rPr/>"
            "</w:rPrChange>"),
       ws, "revisions", ""},
      {"numbering", WRun(kValue), ws, "numbering",
       "<w:pPr>=><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"},
      {"bidirectional override", "<w:bdo w:val=\"rtl\">" + WRun(kValue) + "</w:bdo>", ws,
       "text-direction", ""},
      {"right-to-left run", WRun(kValue, "<w:rtl/>"), ws, "text-direction", ""},
      {"data-bound content control",
       "<w:sdt><w:sdtPr><w:dataBinding w:xpath=\"/a\" w:storeItemID=\"{0}\"/></w:sdtPr>"
       "<w:sdtContent>" +
           WRun(kValue) + "</w:sdtContent></w:sdt>",
       ws, "field", ""},
      {"footnote reference", WRun(kValue) + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>", ws,
       "notes", ""},
      {"drawing", WRun(kValue) + "<w:r><w:drawing/></w:r>", ws, "drawing", ""},
      {"text in markup of another namespace",
       "<x:wrap xmlns:x=\"urn:forged\">" + WRun("1") + "</x:wrap>" + WRun("534.249"),
       "安全泄放量Ws=534.249kg/h", "unrecognised", ""},
      {"an unknown Word element", "<w:forged>" + WRun("1") + "</w:forged>" + WRun("534.249"),
       "安全泄放量Ws=534.249kg/h", "unrecognised", ""},
      {"characters outside w:t", "<w:r>9</w:r>" + WRun(kValue), ws, "unrecognised", ""},
      {"a second body", WRun(kValue), ws, "unrecognised",
       "</w:body>=></w:body><w:body><w:p><w:r><w:t>1034.249</w:t></w:r></w:p></w:body>"},
      {"empty markup of another namespace", "<w14:x " + w14 + "/>" + WRun(kValue), ws, "", ""},
  };
  // Built once; each row unzips its own copy, so no edit carries over to the next row.
  const std::string original = Statement();
  for (const Row& row : rows) {
    Entries entries = Unzip(original);
    // This reference stays valid to the end of the row because no entry is added after it.
    std::string& document = Part(entries, "word/document.xml");
    // The markup goes in between two runs: the run holding "Ws=" is closed before it and a new one
    // is opened for "kg/h". Row values must therefore be complete run-level markup, not bare text.
    Replace(document, kValue, AroundValue(row.value));
    // Declares the mc prefix on the root for every row. Should the writer come to declare mc there
    // itself, the attribute would appear twice, which is malformed XML, and every row would be
    // refused.
    Replace(document, "<w:document ",
            "<w:document xmlns:mc=\"http://schemas.openxmlformats.org/"
            "markup-compatibility/2006\" ");
    if (!row.documentEdit.empty()) {
      // The first "=>" splits the edit. In "<w:pPr>=><w:pPr>…" it stands at 7, so `from` is
      // "<w:pPr>" and the replacement starts at 9. For that `from`, the search runs backwards from
      // the place where the value's run meets the reopened one, and so reaches the properties of
      // the Ws paragraph and not those of a later one.
      const std::size_t arrow = row.documentEdit.find("=>");
      std::string from = row.documentEdit.substr(0, arrow);
      // The Ws paragraph's properties, or the document's last match of the text.
      const std::size_t at = from == "<w:pPr>"
                                 ? document.rfind(from, document.find(AroundValue("")))
                                 : document.rfind(from);
      ASSERT_NE(at, std::string::npos) << row.what;
      document.replace(at, from.size(), row.documentEdit.substr(arrow + 2));
    }
    // Declared outside the try block so that the checks after it can use it. A refusal is recorded
    // as a failure and the loop goes on, so one bad row does not hide the others.
    StatementFileContents contents;
    try {
      contents = ReadStatementBytes(Zip(entries));
    } catch (const StatementReadError& error) {
      ADD_FAILURE() << row.what << ": refused: " << error.what();
      continue;
    }
    // An assertion, not an expectation, because the next line indexes paragraph 2. The count also
    // shows that the paragraph in the text box and the one in the second body were not added to
    // the statement's own.
    ASSERT_EQ(contents.text.paragraphs.size(), 4u) << row.what;  // the last one empty
    EXPECT_EQ(contents.text.paragraphs[2], row.ws) << row.what;
    EXPECT_EQ(FindingsText(contents.findings), row.findings) << row.what;
    EXPECT_EQ(contents.text.header, std::vector<std::string>{"ValdoriaV2.0"}) << row.what;
  }
  // The statement as written: nothing found.
  EXPECT_TRUE(ReadStatementBytes(original).findings.empty());
}

// Adds one more header or footer to a statement that already has a default header. The extra part
// may raise a finding, but it must leave the header text that is returned unchanged, even when its
// own text is identical.
TEST(StatementReader, EveryHeaderAndFooterIsLookedAt) {
  const std::string hdr =
      "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:p><w:r><w:t>TEXT</w:t></w:r></w:p></w:hdr>";
  struct Row {
    const char* what;
    const char* element;  // hdr or ftr
    const char* type;
    const char* text;
    const char* findings;
  };
  // The text is pasted between <w:t> and </w:t>, so the hidden-run row first closes that run,
  // leaving it empty, and then opens a hidden one that the template's own tags close. That row
  // expects hidden-text alone, without other-header-footer.
  const std::vector<Row> rows = {
      {"first-page header, another text", "hdr", "first", "伪造的页眉", "other-header-footer"},
      {"first-page header, the same text", "hdr", "first", "ValdoriaV2.0", ""},
      {"even-page header, another text", "hdr", "even", "Ws=1034.249", "other-header-footer"},
      {"footer with text", "ftr", "default", "Ws=1034.249", "other-header-footer"},
      {"footer with a hidden run only", "ftr", "default",
       "</w:t></w:r><w:r><w:rPr><w:vanish/>"
       "</w:rPr><w:t>1034.249",
       "hidden-text"},
      {"empty footer", "ftr", "first", "", ""},
  };
  const std::string original = Statement();
  for (const Row& row : rows) {
    Entries entries = Unzip(original);
    std::string part = hdr;
    Replace(part, "TEXT", row.text);
    if (std::string(row.element) == "ftr") {
      // Both the opening and the closing tag must change, or the part would be malformed and
      // refused before its text was looked at.
      Replace(part, "<w:hdr ", "<w:ftr ");
      Replace(part, "</w:hdr>", "</w:ftr>");
    }
    // The name is new, so Part creates the entry. The part then has to be tied in at three places
    // below: a relationship, a reference in the section properties and a content type.
    Part(entries, "word/extra.xml") = part;
    const std::string kind = std::string(row.element) == "hdr" ? "header" : "footer";
    Replace(
        Part(entries, "word/_rels/document.xml.rels"), "</Relationships>",
        "<Relationship Id=\"rIdX\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/" +
            kind + "\" Target=\"extra.xml\"/></Relationships>");
    // The r:id here must equal the Id of the relationship just added. The reference goes in front
    // of the writer's own header reference, which stays in place.
    Replace(Part(entries, "word/document.xml"), "<w:sectPr>",
            "<w:sectPr><w:" + kind + "Reference w:type=\"" + row.type + "\" r:id=\"rIdX\"/>");
    Replace(Part(entries, "[Content_Types].xml"), "</Types>",
            "<Override PartName=\"/word/extra.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml." +
                kind + "+xml\"/></Types>");
    // No try block here: a refusal would throw out of the test, fail it and skip the remaining
    // rows.
    const StatementFileContents contents = ReadStatementBytes(Zip(entries));
    EXPECT_EQ(FindingsText(contents.findings), row.findings) << row.what;
    EXPECT_EQ(contents.text.header, std::vector<std::string>{"ValdoriaV2.0"}) << row.what;
  }
}

// Styles C1 based on C2 … based on Cn, Cn hidden.
std::string chain(int n) {
  // chain(3) gives C1 based on C2, C2 based on C3, and C3 with the vanish property. Since only the
  // last style hides anything, a run in style C1 is known to be hidden only if the whole chain is
  // followed.
  std::string out;
  for (int k = 1; k <= n; ++k) {
    out += "<w:style w:type=\"character\" w:styleId=\"C" + std::to_string(k) + "\">";
    if (k < n) out += "<w:basedOn w:val=\"C" + std::to_string(k + 1) + "\"/>";
    if (k == n) out += "<w:rPr><w:vanish/></w:rPr>";
    out += "</w:style>";
  }
  return out;
}

TEST(StatementReader, HiddenTextThroughAStyleIsFound) {
  struct Row {
    const char* what;
    std::string styles;  // inserted into w:styles
    const char* runProperties;
    const char* findings;
  };
  // The pair of 64 and 65 pins the limit with C1 counted as the first style: C64 is still reached
  // and its vanish found, whereas a 65th style gives style-chain. The circle of A and B ends in
  // the same finding. Rows without run properties check what applies with no reference from the
  // run, such as default styles, and that an unused style raises nothing.
  const std::vector<Row> rows = {
      {"character style",
       "<w:style w:type=\"character\" w:styleId=\"S\"><w:rPr><w:vanish/></w:rPr>"
       "</w:style>",
       "<w:rStyle w:val=\"S\"/>", "hidden-text"},
      {"based on a hidden style",
       "<w:style w:type=\"character\" w:styleId=\"A\"><w:rPr><w:vanish/>"
       "</w:rPr></w:style><w:style w:type=\"character\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/>"
       "</w:style>",
       "<w:rStyle w:val=\"B\"/>", "hidden-text"},
      {"default paragraph style",
       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\">"
       "<w:rPr><w:vanish/></w:rPr></w:style>",
       "", "hidden-text"},
      {"a hidden style nobody uses",
       "<w:style w:type=\"character\" w:styleId=\"S\"><w:rPr>"
       "<w:vanish/></w:rPr></w:style>",
       "", ""},
      {"styles in a circle",
       "<w:style w:type=\"character\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/>"
       "</w:style><w:style w:type=\"character\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/></w:style>",
       "<w:rStyle w:val=\"A\"/>", "style-chain"},
      {"a chain of 64 ending in a hidden style", chain(64), "<w:rStyle w:val=\"C1\"/>",
       "hidden-text"},
      {"a chain of 65 ending in a hidden style: said, not silently cut", chain(65),
       "<w:rStyle w:val=\"C1\"/>", "style-chain"},
      {"a tiny size in the document defaults",
       "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"2\"/></w:rPr></w:rPrDefault>"
       "</w:docDefaults>",
       "", "small-text"},
      {"white text in the default paragraph style",
       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"W\"><w:rPr>"
       "<w:color w:val=\"FFFFFF\"/></w:rPr></w:style>",
       "", "colour"},
      {"white text in a style nobody uses",
       "<w:style w:type=\"character\" w:styleId=\"W\"><w:rPr>"
       "<w:color w:val=\"FFFFFF\"/></w:rPr></w:style>",
       "", ""},
      {"a table style's conditional run size",
       "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"T\"><w:tblStylePr "
       "w:type=\"firstRow\"><w:rPr><w:sz w:val=\"1\"/></w:rPr></w:tblStylePr></w:style>",
       "", "small-text"},
  };
  const std::string original = Statement();
  for (const Row& row : rows) {
    Entries entries = Unzip(original);
    std::string& styles = Part(entries, "word/styles.xml");
    Replace(styles, "</w:styles>", row.styles + "</w:styles>");
    // The style reference goes into the first run that already has properties, wherever it stands
    // in the document; one such run is enough for a finding. With no run properties the document
    // is left as written.
    if (*row.runProperties != '\0') {
      Replace(Part(entries, "word/document.xml"), "<w:r><w:rPr>",
              std::string("<w:r><w:rPr>") + row.runProperties);
    }
    EXPECT_EQ(FindingsText(ReadStatementBytes(Zip(entries)).findings), row.findings) << row.what;
  }
}

// The refusal's reason, or "" when the file was read.
std::string Refusal(const std::string& bytes) {
  // Only StatementReadError counts as a refusal. Any other exception passes through and fails the
  // calling test.
  try {
    ReadStatementBytes(bytes);
    return "";
  } catch (const StatementReadError& error) {
    return error.what();
  }
}

// Adds a second copy of the main document, with another Ws value, under the same name or one
// differing only in case. Each copy is tried before and after the genuine entry, since a reader
// that quietly took the first or the last would be right in just one of the two orders.
TEST(StatementReader, EntriesNamedAlikeRefuseTheFile) {
  const Entries entries = Unzip(Statement());
  const auto with = [&entries](const std::string& name, bool before) {
    // Works on a copy, so each call adds its entry to the untouched list.
    Entries copy = entries;
    std::string document;
    for (const auto& [n, data] : entries) {
      if (n == "word/document.xml") document = data;
    }
    Replace(document, kValue, "1034.249");
    if (before) {
      copy.insert(copy.begin(), {name, document});
    } else {
      copy.emplace_back(name, document);
    }
    return Zip(copy);
  };
  for (const bool before : {true, false}) {
    const std::string upper = Refusal(with("WORD/DOCUMENT.XML", before));
    EXPECT_NE(upper.find("不计大小写"), std::string::npos) << upper;
    const std::string same = Refusal(with("word/document.xml", before));
    EXPECT_NE(same.find("同名"), std::string::npos) << same;
    EXPECT_EQ(same.find("exists"), std::string::npos) << same;
  }
  // The control: the same hand-written zip without the extra entry is read, so the refusals above
  // come from the added name and not from how Zip writes the file.
  EXPECT_EQ(Refusal(Zip(entries)), "");
}

// Each limit is tried from both sides: a count that just fits is read and one beyond it is
// refused. Quoted signs and a commented-out tag show that only real attributes are counted.
TEST(StatementReader, XmlShapesThatWouldSlowTheParserAreRefusedFirst) {
  const auto withRoot = [](const std::string& attributes, const std::string& body) {
    Entries entries = Unzip(Statement());
    std::string& document = Part(entries, "word/document.xml");
    Replace(document, "<w:document ", "<w:document " + attributes + " ");
    Replace(document, "<w:body>", "<w:body>" + body);
    return Zip(entries);
  };
  // Numbered names keep the attributes distinct, as repeated ones would be malformed XML:
  // attributes(2, "a") gives a0="v" a1="v". The trailing space lets the result stand directly
  // before more attributes.
  const auto attributes = [](int n, const std::string& prefix) {
    std::string out;
    for (int k = 0; k < n; ++k) out += prefix + std::to_string(k) + "=\"v\" ";
    return out;
  };
  // The root already has two declarations: 254 more attributes make 256.
  EXPECT_EQ(Refusal(withRoot(attributes(254, "a"), "")), "");
  // With the root's two declarations, 255 more make 257, one over the limit.
  const std::string many = Refusal(withRoot(attributes(255, "a"), ""));
  EXPECT_NE(many.find("256个以上的属性"), std::string::npos) << many;
  // A quoted '=' or '>' is no attribute and no end of the tag.
  EXPECT_EQ(Refusal(withRoot(attributes(200, "a") + "q=\"=>=>'\" r='\"=\"'", "")), "");
  // Declarations in scope add up over nested elements.
  std::string nested;
  // Each element carries 200 declarations, below the limit for a single tag. With the root's two,
  // the scope holds 402 at the second level and 602 at the third, so only the running total passes
  // 512. The level's number in the prefix makes each declaration a new one.
  for (int k = 0; k < 3; ++k)
    nested += "<w:customXml " + attributes(200, "xmlns:n" + std::to_string(k) + "_") + ">";
  for (int k = 0; k < 3; ++k) nested += "</w:customXml>";
  const std::string scoped = Refusal(withRoot("", nested));
  EXPECT_NE(scoped.find("命名空间声明超过512个"), std::string::npos) << scoped;
  EXPECT_EQ(Refusal(withRoot("", "<!-- <a " + attributes(300, "b") + "> -->")), "");
}

// Every part read is charged to one budget for the file: parts each within their own limit
// that together take more work than the budget are refused, not read for seconds.
TEST(StatementReader, ThePartsOfAFileShareOneBudget) {
  // Builds a statement with the given number of large filler parts, numbered from 1, and puts the
  // case after them as the next item.
  const auto withCustomParts = [](int fillers) {
    Entries entries = Unzip(Statement());
    // The tags add 7 bytes to 1048560, so a part is 1048567 bytes, 9 short of 1 MiB. Each filler
    // thus stays within the limit for a single part, and a refusal can only come from the shared
    // budget.
    const std::string filler = "<x>" + std::string((1u << 20) - 16, 'y') + "</x>";
    for (int k = 1; k <= fillers; ++k) {
      entries.emplace_back("customXml/item" + std::to_string(k) + ".xml", filler);
    }
    entries.emplace_back("customXml/item" + std::to_string(fillers + 1) + ".xml",
                         std::string("<case xmlns=\"") + kCaseNamespace + "\"/>");
    return Zip(entries);
  };
  // Of a budget of 8 MiB, four parts of 1 MiB leave room for the case; ten do not.
  StatementReadLimits large;
  large.workBytes = 8u << 20;
  const StatementFileContents few = ReadStatementBytes(withCustomParts(4), large);
  // Asserted first, since the next line dereferences the optional.
  ASSERT_TRUE(few.caseXml);
  EXPECT_NE(few.caseXml->find(kCaseNamespace), std::string::npos);
  try {
    // Ten fillers hold nearly 10 MiB, more than the 8 MiB budget. If the call returns, the
    // ADD_FAILURE after it marks the missing refusal.
    ReadStatementBytes(withCustomParts(10), large);
    ADD_FAILURE() << "read";
  } catch (const StatementReadError& error) {
    EXPECT_NE(std::string(error.what()).find("读取这个文件需要处理的数据过多"), std::string::npos)
        << error.what();
  }
  // The same budget, made small, refuses a statement's own reading.
  StatementReadLimits small;
  small.workBytes = 1000;
  try {
    ReadStatementBytes(Statement(), small);
    ADD_FAILURE() << "read";
  } catch (const StatementReadError& error) {
    EXPECT_NE(std::string(error.what()).find("需要处理的数据过多"), std::string::npos)
        << error.what();
  }
}

TEST(StatementReader, ReasonsAreTheProgramsOwn) {
  struct Row {
    const char* what;
    std::string bytes;
    const char* says;
  };
  std::string declared4g = Zip(Unzip(Statement()));
  {
    // The central directory's uncompressed size of the first entry set to 0xFFFFFFFE.
    const std::size_t directory = declared4g.find("PK\x01\x02");
    // The uncompressed size sits 24 bytes into a central record, after the signature, versions,
    // flags, method, time, date, checksum and packed size. Its low byte comes first, so FE FF FF
    // FF reads as 0xFFFFFFFE. One more would be the value that zip reserves to point to a zip64
    // field.
    for (int k = 0; k < 4; ++k) declared4g[directory + 24 + k] = k == 0 ? '\xFE' : '\xFF';
  }
  std::string truncated = Statement();
  // An end record without a comment is 22 bytes long, so cutting 30 removes it whole together with
  // the tail of the directory.
  truncated.resize(truncated.size() - 30);
  std::string crc = Zip(Unzip(Statement()));
  // Zip stores entries uncompressed, so the tag can be found in the file's bytes. Offset 3 is the
  // "b", which turns <w:body> into <w:Xody> while the recorded checksum stays as it was.
  crc[crc.find("<w:body>") + 3] = 'X';
  const std::vector<Row> rows = {
      {"not a zip", "PK\x03\x04 not really a zip", "不是zip压缩包"},
      {"a declared 4 GB entry", declared4g, "目录与其中的数据不符"},
      {"cut short", truncated, "不是zip压缩包"},
      {"a damaged entry", crc, "校验和不符"},
      {"malformed XML",
       [] {
         Entries entries = Unzip(Statement());
         Replace(Part(entries, "word/document.xml"), "</w:body>", "</w:bod>");
         return Zip(entries);
       }(),
       "XML格式错误（第"},
  };
  for (const Row& row : rows) {
    const std::string reason = Refusal(row.bytes);
    EXPECT_NE(reason.find(row.says), std::string::npos) << row.what << ": " << reason;
    // Pieces of English wording such as a library's own error messages would contain. None may
    // show through in a reason, whichever row it belongs to.
    for (const char* english : {"No such", "Not a zip", "exists", "CRC", "error", "Opening"}) {
      EXPECT_EQ(reason.find(english), std::string::npos) << row.what << ": " << reason;
    }
  }
}

// Each row edits the relationships, content types or entry names of a fresh statement and names a
// piece of the reason expected. The strict form of the relationship type is accepted, whereas
// types that only resemble a known one are refused.
TEST(StatementReader, PackageStructureIsTheWritersOrRefused) {
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string strict = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
  const std::string original = Statement();
  struct Row {
    const char* what;
    std::function<void(Entries&)> edit;
    const char* says;  // "" the file is read
  };
  // Makes an edit that puts a relationship ahead of the package's first one. The space in
  // "<Relationship " keeps the search from matching the enclosing <Relationships element. The text
  // is captured by value because the returned function is called long after the argument is gone.
  const auto packageRelationship = [](const std::string& relationship) {
    return [relationship](Entries& e) {
      Replace(Part(e, "_rels/.rels"), "<Relationship ", relationship + "<Relationship ");
    };
  };
  const std::vector<Row> rows = {
      {"as written", [](Entries&) {}, ""},
      {"the main document's relationship in the strict form",
       [&](Entries& e) {
         Replace(Part(e, "_rels/.rels"), rels + "officeDocument", strict + "officeDocument");
       },
       ""},
      {"a type that merely ends in /officeDocument, listed first",
       packageRelationship("<Relationship Id=\"rIdF\" Type=\"urn:forged/officeDocument\" "
                           "Target=\"word/forged.xml\"/>"),
       "形似"},
      {"a look-alike type of another case",
       packageRelationship("<Relationship Id=\"rIdF\" Type=\"" + rels +
                           "OfficeDocument\" Target=\"word/forged.xml\"/>"),
       "形似"},
      {"two main documents",
       packageRelationship("<Relationship Id=\"rIdF\" Type=\"" + rels +
                           "officeDocument\" Target=\"word/document.xml\"/>"),
       "2个主文档"},
      {"a styles look-alike in the document's relationships",
       [](Entries& e) {
         Replace(Part(e, "word/_rels/document.xml.rels"), "<Relationship ",
                 "<Relationship Id=\"rIdF\" Type=\"urn:x/styles\" Target=\"s.xml\"/>"
                 "<Relationship ");
       },
       "形似"},
      {"two relationships with one id",
       [](Entries& e) {
         // Gives the second relationship the id of the first. This needs the writer to number them
         // rId1 and rId2; otherwise Replace fails the test.
         std::string& part = Part(e, "word/_rels/document.xml.rels");
         Replace(part, "Id=\"rId2\"", "Id=\"rId1\"");
       },
       "编号同为"},
      {"the main document's content type is another",
       [](Entries& e) {
         Replace(Part(e, "[Content_Types].xml"), "document.main+xml", "template.main+xml");
       },
       "内容类型"},
      {"the header's content type is plain XML",
       [](Entries& e) {
         Replace(Part(e, "[Content_Types].xml"),
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml",
                 "application/xml");
       },
       "不是页眉的"},
      {"no [Content_Types].xml",
       [](Entries& e) {
         std::erase_if(e, [](const auto& entry) { return entry.first == "[Content_Types].xml"; });
       },
       "缺少[Content_Types].xml"},
      {"an entry name with a %-escape", [](Entries& e) { Part(e, "word/a%20b.xml") = "<a/>"; },
       "%转义"},
      {"a relationship target with a %-escape",
       [](Entries& e) {
         // %31 is the escape for "1", so once decoded the target would name the real header1.xml.
         // The file is refused for the escape itself.
         Replace(Part(e, "word/_rels/document.xml.rels"), "Target=\"header1.xml\"",
                 "Target=\"header%31.xml\"");
       },
       "%转义"},
  };
  for (const Row& row : rows) {
    Entries entries = Unzip(original);
    row.edit(entries);
    const std::string reason = Refusal(Zip(entries));
    if (*row.says == '\0') {
      EXPECT_EQ(reason, "") << row.what;
    } else {
      EXPECT_NE(reason.find(row.says), std::string::npos) << row.what << ": " << reason;
    }
  }
}

// A case of given XML, as a window's case would write it.
class FixedCase final : public EmbeddedCase {
 public:
  // Holds the XML as given and returns it whatever the document or time, so a test controls the
  // size of the case part to the byte.
  explicit FixedCase(std::string xml) : xml_(std::move(xml)) {}
  std::string XmlFor(const ReportDocument&, std::chrono::system_clock::time_point) const override {
    return xml_;
  }

 private:
  std::string xml_;
};

// One limit for the writer and the reader: a case the reader would refuse as too large is
// refused when the statement is written, naming the part, and one just within it reads back.
TEST(StatementReader, WhatTheWriterWritesTheReaderReads) {
  ReportDocument document;
  document.TypeText(std::string(kWsLine) + "\r");
  const std::size_t limit = StatementReadLimits().partBytes;
  // Builds a case of exactly `bytes` bytes by filling the project name with what the head and tail
  // leave over. `bytes` must be at least their combined length, or the unsigned subtraction would
  // wrap round to a huge count.
  const auto caseOf = [](std::size_t bytes) {
    const std::string head = std::string("<case xmlns=\"") + kCaseNamespace + "\"><project>";
    const std::string tail = "</project></case>";
    return std::make_shared<FixedCase>(head + std::string(bytes - head.size() - tail.size(), 'x') +
                                       tail);
  };
  struct Row {
    const char* what;
    std::size_t caseBytes;
    bool written;
  };
  for (const Row& row : {Row{"a case just within the reader's limit", limit, true},
                         Row{"a case one byte beyond it", limit + 1, false},
                         Row{"a project name of a mebibyte and more", limit + 4096, false}}) {
    std::string bytes;
    std::string refused;
    try {
      bytes = DocxBytes(document, {"气体计算书", {}, caseOf(row.caseBytes)});
    } catch (const ReportError& error) {
      refused = error.what();
    }
    // A written case must come back with its full size, so a silent cut would show. For the others
    // `refused` stays empty if the writer raised no error, and then both searches below fail.
    if (row.written) {
      ASSERT_EQ(refused, "") << row.what;
      const StatementFileContents contents = ReadStatementBytes(bytes);
      ASSERT_TRUE(contents.caseXml.has_value()) << row.what;
      EXPECT_EQ(contents.caseXml->size(), row.caseBytes) << row.what;
    } else {
      EXPECT_NE(refused.find("customXml/item1.xml"), std::string::npos) << row.what << refused;
      EXPECT_NE(refused.find("超过校核时可读的1024 KiB"), std::string::npos) << row.what << refused;
    }
  }
}

// What ReadStatementData (the dispatch on the file's bytes) refuses: "" when it reads the file.
std::string DataRefusal(const std::string& bytes) {
  // Unlike Refusal, this goes through ReadStatementData, which accepts a PDF as well as a zip.
  try {
    ReadStatementData(bytes);
    return "";
  } catch (const StatementReadError& error) {
    return error.what();
  }
}

// Joins a statement and a PDF in several ways and expects a refusal wherever the bytes could be
// taken for both formats. Each of the two is also read by itself, and a PDF that merely contains
// the zip end signature is still read, so the signature alone does not make a file a zip.
TEST(StatementReader, AFileIsOneFormat) {
  // A small PDF with one object and its cross-reference: the reader reads it (it carries no
  // case; the verdict on that is verify's).
  const std::string pdf =
      "%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\nxref\n0 2\n0000000000 65535 f \n"
      "0000000009 00000 n \ntrailer\n<< /Root 1 0 R /Size 2 >>\nstartxref\n42\n%%EOF\n";
  const std::string docx = Statement();
  // Works only on a zip that has no comment yet, because only then do its last two bytes hold the
  // comment's length. The length is written low byte first and must fit in 16 bits. The zip is
  // taken by value, so the caller's copy is not changed.
  const auto withComment = [](std::string zip, const std::string& comment) {
    // The end record's comment length is its last two bytes.
    zip[zip.size() - 2] = static_cast<char>(comment.size() & 0xFF);
    zip[zip.size() - 1] = static_cast<char>(comment.size() >> 8);
    return zip + comment;
  };
  const std::string pdfTail =
      "\nxref\n0 1\n0000000000 65535 f \ntrailer\n<<>>\nstartxref\n0\n%%EOF\n";
  struct Row {
    const char* what;
    std::string bytes;
    const char* says;  // "" the file is read
  };
  const std::vector<Row> rows = {
      {"the statement", docx, ""},
      {"a PDF statement", pdf, ""},
      {"a zip whose first entry, stored, is a PDF",
       [&] {
         // Placed first and stored, the PDF begins 35 bytes into the file, after the 30-byte local
         // header and the 5-byte name, so its opening stands in plain view near the start of the
         // zip.
         Entries entries = Unzip(docx);
         entries.insert(entries.begin(), {"a.pdf", pdf});
         return Zip(entries);
       }(),
       "以PDF文件的开头"},
      {"a zip with a PDF's cross-reference in its comment", withComment(Zip(Unzip(docx)), pdfTail),
       "交叉引用"},
      {"a zip with a PDF's trailer after its end", Zip(Unzip(docx)) + pdfTail, "交叉引用"},
      {"a PDF with a zip after its end", pdf + Zip(Unzip(docx)), "又是zip压缩包"},
      {"a PDF with a zip after its end, offsets from the zip's start",
       pdf + docx,  // the writer's zip, its directory offset counted from its own start
       "又是zip压缩包"},
      {"a PDF that mentions a zip's end signature only", pdf + "PK\x05\x06", ""},
  };
  for (const Row& row : rows) {
    const std::string reason = DataRefusal(row.bytes);
    if (*row.says == '\0') {
      EXPECT_EQ(reason, "") << row.what;
    } else {
      EXPECT_NE(reason.find(row.says), std::string::npos) << row.what << ": " << reason;
    }
  }
}

}  // namespace
}  // namespace valdoria
