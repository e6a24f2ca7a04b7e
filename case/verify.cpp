#include "case/verify.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "case/gas_case.h"
#include "case/kinds/window_traits.h"
#include "case/liquefied_case.h"
#include "case/notes/note_messages.h"
#include "case/read_case.h"
#include "report/report_procedure.h"
#include "statements/case_note.h"
#include "statements/wording_history.h"

namespace valdoria {

namespace {

// The review notes a window adds to a statement made from boxes that differ from the inputs of
// the last calculation, and to one made before any calculation. They are the statement's own:
// a recomputation cannot make them again, so they are carried over from the case.
constexpr std::string_view kBoxesChangedNote = "changed-after-calculation";
constexpr std::string_view kNotCalculatedNote = "not-calculated";

bool StatementNote(const CaseNote& note) {
  return note.code == kBoxesChangedNote || note.code == kNotCalculatedNote;
}

// The notes of the statement this version makes: the recomputed calculation's, then the
// statement's own from the case.
std::vector<CaseNote> NotesNow(std::vector<CaseNote> calculated, const StatementCase& c) {
  for (const CaseNote& note : c.notes) {
    if (StatementNote(note)) calculated.push_back(note);
  }
  return calculated;
}

struct Recomputed {
  std::vector<NamedText> results;       // the result boxes after 计算 on the case's inputs
  std::vector<CaseVariable> variables;  // the module variables after it
  std::optional<std::string> stopped;   // the message, when the calculation stopped
  VisibleText statement;                // the statement this version makes of it
  ReportDocument document;              // the same, as the writers take it
};

// The result boxes of a case in the order of the window's declaration.
template <class Kind>
std::vector<NamedText> ResultsOf(const typename Kind::Case& c) {
  std::vector<NamedText> out;
  for (const auto& row : Kind::kResults) out.push_back({std::string(row.control), c.*row.text});
  return out;
}

VisibleText TextOf(const ReportWriter& writer) {
  const ReportDocument* document = writer.document();
  return document ? VisibleTextOf(*document) : VisibleText();
}

ReportDocument DocumentOf(const ReportWriter& writer) {
  const ReportDocument* document = writer.document();
  return document ? *document : ReportDocument();
}

// 计算 on the case from the recorded variables, then the statement of what it shows, as the
// window would make it.
template <class Kind>
Recomputed Recompute(const KindCase<Kind>& read, const StatementCase& record) {
  Recomputed out;
  typename Kind::Variables vars = read.variables;
  const auto done = Kind::Compute(read.c, vars);
  if (done.stopped) out.stopped = StopMessage(*done.stopped, Kind::kWindow);
  out.results = ResultsOf<Kind>(done.shown);
  const std::vector<CaseNote> notes = NotesNow(done.notes, record);
  CollectedMessages messages;
  ReportWriter writer(messages);
  Kind::WriteStatement(done.shown, vars, notes, writer);
  out.statement = TextOf(writer);
  out.document = DocumentOf(writer);
  out.variables = Kind::RecordedVariables(vars);
  return out;
}

// The case as it is recorded, by its kind's traits: the list's text as the medium (else the
// substance picked), the result boxes in the window's order.
template <class Kind>
VerifyChecked CheckedOf(const KindCase<Kind>& read, const StatementCase& record) {
  VerifyChecked out;
  out.window = std::string(WindowName(Kind::kWindow));
  for (const auto member : Kind::kOtherTexts) {
    if (out.medium.empty()) out.medium = read.c.*member;
  }
  if (out.medium.empty() && record.substance.picked()) {
    const Substance* substance = FindSubstance(record.substance.key);
    if (substance == nullptr) substance = FindLiquid(record.substance.key);  // 水
    out.medium = substance ? std::string(substance->nameZh) : record.substance.key;
  }
  for (const auto& row : Kind::kResults) {
    out.results.push_back(
        {std::string(row.id), std::string(row.caption), read.c.*row.text, std::string(row.unit)});
  }
  out.valve = record.valve;
  return out;
}

VerifyChecked CheckedCase(const OpenedCase& read) {
  return std::visit(
      [&](const auto& opened) {
        using Kind = typename std::decay_t<decltype(opened)>::KindType;
        return CheckedOf<Kind>(opened, read.record);
      },
      read.opened);
}

Recomputed RecomputeCase(const OpenedCase& read) {
  return std::visit(
      [&](const auto& opened) {
        using Kind = typename std::decay_t<decltype(opened)>::KindType;
        return Recompute<Kind>(opened, read.record);
      },
      read.opened);
}

std::string TextOrEmpty(const std::string& text) {
  return text.empty() ? "（空）" : text;
}

std::string ValueText(const CalcValue& value) {
  return value.IsEmpty() ? "（空）" : value.TextForm();
}

VerifyDifference ValueDifference(std::string quantity, std::string inStatement,
                                 std::string computed) {
  VerifyDifference d;
  d.quantity = std::move(quantity);
  d.inStatement = std::move(inStatement);
  d.computed = std::move(computed);
  d.message = d.quantity + "：计算书中为" + d.inStatement + "，按输入计算为" + d.computed;
  return d;
}

bool NumberChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || c == U'.';
}

bool Blank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'　' || c == U'，' || c == U',' || c == U'、' ||
         c == U'（' || c == U'(';
}

// The quantity a value of a sentence belongs to, from the text before it: the caption before
// the last colon and the symbol after it, as in "安全泄放量:Ws=2.83×10-3ρvd2=" → "安全泄放量Ws";
// without a colon, the words before the last "=", as in "参考选用安全阀的喉径do=".
std::string QuantityBefore(const std::u32string& before) {
  const std::size_t colon = before.find_last_of(U"：:");
  if (colon == std::u32string::npos || colon == 0) {
    const std::size_t equals = before.find_last_of(U'=');
    if (equals == std::u32string::npos || equals == 0) return {};
    std::size_t start = equals;
    while (start > 0 && !Blank(before[start - 1])) --start;
    return EncodeUtf8(before.substr(start, equals - start));
  }
  std::size_t start = colon;
  while (start > 0 && !Blank(before[start - 1])) --start;
  std::u32string name = before.substr(start, colon - start);
  const std::size_t equals = before.find(U'=', colon + 1);
  if (equals != std::u32string::npos) name += before.substr(colon + 1, equals - colon - 1);
  return EncodeUtf8(name);
}

// One paragraph that differs: the differing values with the quantity they belong to when the
// difference is a value in the same sentence, else both texts whole.
VerifyDifference ParagraphDifference(int n, const std::string& actual,
                                     const std::string& expected) {
  const std::u32string a = DecodeUtf8(actual);
  const std::u32string e = DecodeUtf8(expected);
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < e.size() && a[prefix] == e[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < e.size() - prefix &&
         a[a.size() - 1 - suffix] == e[e.size() - 1 - suffix]) {
    ++suffix;
  }
  // Widen to whole numbers: "1434.249" against "1534.249", not "4" against "5".
  while (prefix > 0 && NumberChar(a[prefix - 1])) --prefix;
  if (prefix > 0 && a[prefix - 1] == U'-' && (prefix < 2 || a[prefix - 2] == U'=')) --prefix;
  while (suffix > 0 && NumberChar(a[a.size() - suffix])) --suffix;
  const std::u32string differing = a.substr(prefix, a.size() - prefix - suffix);
  const std::u32string expectedPart = e.substr(prefix, e.size() - prefix - suffix);

  VerifyDifference d;
  d.paragraph = n;
  const std::string where = "第" + std::to_string(n) + "段";
  const std::string quantity = QuantityBefore(a.substr(0, prefix));
  const bool shortValues = differing.size() <= 40 && expectedPart.size() <= 40;
  if (!actual.empty() && !expected.empty() && shortValues && !quantity.empty()) {
    d.quantity = quantity;
    d.inStatement = EncodeUtf8(differing);
    d.computed = EncodeUtf8(expectedPart);
    d.message = where + " " + quantity + "：计算书中为" + TextOrEmpty(d.inStatement) +
                "，按输入计算为" + TextOrEmpty(d.computed);
  } else {
    d.inStatement = actual;
    d.computed = expected;
    d.message = where + "：计算书中为“" + actual + "”，按输入计算为“" + expected + "”";
  }
  return d;
}

std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> paragraphs) {
  while (!paragraphs.empty() && paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

void CompareText(const VisibleText& file, const VisibleText& expected,
                 std::vector<VerifyDifference>& out, std::vector<std::string>& earlierWordings) {
  const std::vector<std::string> a = WithoutTrailingEmpty(file.paragraphs);
  const std::vector<std::string> e = WithoutTrailingEmpty(expected.paragraphs);
  for (std::size_t n = 0; n < std::max(a.size(), e.size()); ++n) {
    const std::string& actual = n < a.size() ? a[n] : std::string();
    const std::string& wanted = n < e.size() ? e[n] : std::string();
    if (actual == wanted) continue;
    // A paragraph as an earlier version worded it is that version's text, not an edit.
    if (const WordingChange* change = EarlierWordingOf(actual, wanted)) {
      earlierWordings.push_back("第" + std::to_string(n + 1) + "段：" + std::string(change->what));
      continue;
    }
    out.push_back(ParagraphDifference(static_cast<int>(n + 1), actual, wanted));
  }
  const std::vector<std::string> ha = WithoutTrailingEmpty(file.header);
  const std::vector<std::string> he = WithoutTrailingEmpty(expected.header);
  if (ha != he) {
    std::string actual;
    std::string wanted;
    for (const std::string& line : ha) actual += (actual.empty() ? "" : "\n") + line;
    for (const std::string& line : he) wanted += (wanted.empty() ? "" : "\n") + line;
    VerifyDifference d;
    d.quantity = "页眉";
    d.inStatement = actual;
    d.computed = wanted;
    d.message = "页眉：计算书中为“" + actual + "”，按输入计算为“" + wanted + "”";
    out.push_back(std::move(d));
  }
}

std::string CauseText(VerifyCause cause, const StatementCase& c) {
  switch (cause) {
    case VerifyCause::EditedText:
      return "计算书的文字在生成之后被改动过（有数值被手工改写）";
    case VerifyCause::BoxesChanged:
      return "生成计算书时，输入框已不同于上次计算的输入（计算书的校核提示）";
    case VerifyCause::EditedResult:
      return "结果框中的数值在计算之后被改写过";
    case VerifyCause::NotComputed:
      return "计算书是在计算之前生成的";
    case VerifyCause::OtherVersion:
      return "计算书由Valdoria " + c.programVersion + "生成，本版本（" + ProgramVersion() +
             "）按同样的输入得出的结果不同";
    case VerifyCause::ComputesDifferently:
      return "按计算书记录的输入重新计算，结果与计算书不同";
    case VerifyCause::CalculationStopped:
      return "按计算书记录的输入无法完成计算";
    case VerifyCause::PdfUpdated:
      return "PDF在生成之后被修改过（文件中追加了更新）";
    case VerifyCause::PdfEmbeddedFiles:
      return "PDF中嵌入的文件不止计算书的案例一个";
    case VerifyCause::PagesDiffer:
      return "PDF的页面与本程序按其案例画出的不同";
  }
  return {};
}

// What comparing a PDF's pages with this program's drawing of its case found.
struct PagesCompared {
  std::vector<VerifyCause> causes;
  std::vector<VerifyDifference> differences;
  std::string incomparable;  // why the pages cannot be compared; "" when they were
};

VerifyDifference DrawnDifference(std::string quantity, std::string message) {
  VerifyDifference d;
  d.quantity = std::move(quantity);
  d.message = std::move(message);
  return d;
}

std::string FacesText(const PdfDrawing& drawing) {
  std::vector<std::string> faces;
  for (const PdfPageDrawing& page : drawing.pages) {
    for (const std::string& face : page.faces) {
      if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
  }
  std::string out;
  for (const std::string& face : faces) out += (out.empty() ? "" : "、") + face;
  return out.empty() ? std::string("无") : out;
}

std::string Quoted(const std::string& text, std::size_t most = 60) {
  std::string out;
  for (const char32_t c : DecodeUtf8(text)) {
    if (out.size() >= most) return out + "…";
    out += c < 0x20 ? std::string("?") : EncodeUtf8(std::u32string(1, c));
  }
  return out;
}

// The file's drawing against the one the writer makes of the recomputed statement. What a file
// can only be by being changed after it was written (an update, a second file or catalog) is
// inconsistent whatever the pages; pages that differ are inconsistent when they were drawn by
// this writer with these faces, and cannot be compared when they were not.
PagesCompared ComparePages(const PdfDrawing& file, const Recomputed& now, const StatementCase& c,
                           const PdfRedraw& redraw) {
  PagesCompared out;
  if (file.revisions > 1 || file.catalogs > 1) {
    out.causes.push_back(VerifyCause::PdfUpdated);
    if (file.revisions > 1) {
      out.differences.push_back(DrawnDifference(
          "PDF的更新", "PDF有" + std::to_string(file.revisions) +
                           "个交叉引用段（本程序写的PDF只有1个）：生成之后追加了更新"));
    }
    if (file.catalogs > 1) {
      out.differences.push_back(DrawnDifference(
          "PDF的文档目录", "PDF中有" + std::to_string(file.catalogs) +
                               "个文档目录（Catalog），阅读软件显示的未必是核对的那一个"));
    }
  }
  if (file.embeddedFiles > 1) {
    out.causes.push_back(VerifyCause::PdfEmbeddedFiles);
    out.differences.push_back(
        DrawnDifference("PDF的嵌入文件", "PDF中嵌入了" + std::to_string(file.embeddedFiles) +
                                             "个文件，本程序只嵌入计算书的案例一个"));
  }
  if (!redraw) {
    out.incomparable = "本程序在此不能生成PDF，无法按案例重绘PDF的页面来核对";
    return out;
  }
  PdfDrawing drawn;
  try {
    StatementMetadata metadata;
    metadata.title = "计算书";
    metadata.statementCase = std::make_shared<StatementCase>(c);
    // A statement of 2.0.0 or before is drawn on that release's page.
    if (VersionBefore(c.programVersion, 2, 1)) metadata.layout = PageLayout::Release2_0;
    const std::string bytes = redraw(now.document, metadata);
    const StatementFileContents redrawn = ReadStatementData(bytes);
    if (!redrawn.drawing) throw StatementReadError("重绘的PDF中没有案例");
    drawn = *redrawn.drawing;
  } catch (const std::exception& error) {
    out.incomparable = std::string("无法按案例重绘PDF的页面（") + error.what() + "）";
    return out;
  }
  if (file.pages == drawn.pages && file.document == drawn.document) return out;

  // Why the pages differ, when it is not that they were changed.
  const auto faces = [](const PdfDrawing& d) {
    std::vector<std::vector<std::string>> out;
    for (const PdfPageDrawing& page : d.pages) out.push_back(page.faces);
    return out;
  };
  const auto programs = [](const PdfDrawing& d) {
    std::vector<std::string> out;
    for (const PdfPageDrawing& page : d.pages) out.push_back(page.fontPrograms);
    return out;
  };
  const auto texts = [](const PdfDrawing& d) {
    std::vector<std::string> out;
    for (const PdfPageDrawing& page : d.pages) out.push_back(page.text);
    return out;
  };
  if (file.producer != drawn.producer) {
    out.incomparable = "PDF由另一个PDF生成程序（" + Quoted(file.producer) + "）写出，本程序的（" +
                       drawn.producer + "）重绘的页面无法与之逐页比较";
    return out;
  }
  // Faces of another machine: every page draws with fonts, only not with these.
  const bool everyPageHasFaces =
      std::all_of(file.pages.begin(), file.pages.end(),
                  [](const PdfPageDrawing& page) { return !page.faces.empty(); });
  const bool samePages = file.pages.size() == drawn.pages.size();
  if (samePages && everyPageHasFaces && faces(file) != faces(drawn)) {
    out.incomparable = "PDF所用的字体（" + Quoted(FacesText(file), 120) + "）与本机的（" +
                       FacesText(drawn) +
                       "）不同：计算书在另一台机器上生成，其页面无法在本机按案例重绘核对";
    return out;
  }
  if (c.programVersion != ProgramVersion()) {
    out.incomparable = "计算书由Valdoria " + Quoted(c.programVersion) + "生成，本版本（" +
                       ProgramVersion() + "）按案例重绘的页面与之不同，无法逐页核对";
    return out;
  }
  // The same text in the same faces, placed or shaped otherwise: glyphs of another version of
  // a face of that name (another machine), or a font program edited to draw other glyphs.
  if (samePages && texts(file) == texts(drawn) && programs(file) != programs(drawn)) {
    out.incomparable = "PDF中嵌入的字体（" + Quoted(FacesText(file), 120) +
                       "）与本机同名字体的字形不同：无法确认页面上画出的是哪些字";
    return out;
  }
  out.causes.push_back(VerifyCause::PagesDiffer);
  if (file.pages.size() != drawn.pages.size()) {
    out.differences.push_back(DrawnDifference(
        "PDF的页数", "PDF有" + std::to_string(file.pages.size()) + "页，按案例画出的有" +
                         std::to_string(drawn.pages.size()) + "页"));
  }
  bool pageDiffers = false;
  for (std::size_t n = 0; n < std::min(file.pages.size(), drawn.pages.size()); ++n) {
    const PdfPageDrawing& a = file.pages[n];
    const PdfPageDrawing& e = drawn.pages[n];
    if (a == e) continue;
    pageDiffers = true;
    const std::string page = "第" + std::to_string(n + 1) + "页";
    out.differences.push_back(DrawnDifference(
        page, page + (a.text != e.text ? "：页面上的文字与按案例画出的不同（页面内容被改动过）"
                      : a.content != e.content
                          ? "：文字的位置、大小、颜色或线条与按案例画出的不同（页面内容被改动过）"
                          : "：页面的资源、批注或属性与按案例画出的不同")));
  }
  if (!pageDiffers && file.pages.size() == drawn.pages.size()) {
    out.differences.push_back(DrawnDifference(
        "PDF的文档结构", "PDF的文档目录（名称树、打开动作、表单等）与按案例画出的PDF不同"));
  }
  return out;
}

bool AllEmpty(const std::vector<CaseVariable>& variables) {
  return std::all_of(variables.begin(), variables.end(),
                     [](const CaseVariable& v) { return v.value.IsEmpty() || v.name == "Xz"; });
}

}  // namespace

const char* CauseCode(VerifyCause cause) {
  switch (cause) {
    case VerifyCause::EditedText:
      return "edited-text";
    case VerifyCause::BoxesChanged:
      return "boxes-changed";
    case VerifyCause::EditedResult:
      return "edited-result";
    case VerifyCause::NotComputed:
      return "not-computed";
    case VerifyCause::OtherVersion:
      return "other-version";
    case VerifyCause::ComputesDifferently:
      return "computes-differently";
    case VerifyCause::CalculationStopped:
      return "calculation-stopped";
    case VerifyCause::PdfUpdated:
      return "pdf-updated";
    case VerifyCause::PdfEmbeddedFiles:
      return "pdf-embedded-files";
    case VerifyCause::PagesDiffer:
      return "pages-differ";
  }
  return "";
}

VerifyReport VerifyStatement(const StatementFileContents& contents, const PdfRedraw& redraw) {
  VerifyReport report;
  if (!contents.caseXml) {
    report.reason = "不是Valdoria计算书：文件中没有计算书的案例";
    return report;
  }
  OpenedCase read;
  try {
    read = OpenCase(contents);
  } catch (const CaseFormatError& error) {
    report.reason = error.what();
    return report;
  }
  const StatementCase& c = read.record;
  report.caseVersion = c.programVersion;
  report.window = WindowName(c.window);
  report.textChecked = contents.visibleTextRead;
  report.checked = CheckedCase(read);

  const Recomputed now = RecomputeCase(read);

  // (a) the values the case records against the values its inputs give.
  std::vector<VerifyDifference> values;
  bool resultsDiffer = false;
  for (const NamedText& result : now.results) {
    const std::string recorded = c.Result(result.name);
    if (recorded != result.text) {
      resultsDiffer = true;
      values.push_back(ValueDifference(ResultCaption(result.name), TextOrEmpty(recorded),
                                       TextOrEmpty(result.text)));
    }
  }
  bool variablesDiffer = false;
  for (const CaseVariable& variable : now.variables) {
    const CalcValue* recorded = c.Variable(variable.name);
    const CalcValue empty;
    if (!(*(recorded ? recorded : &empty) == variable.value)) {
      variablesDiffer = true;
      values.push_back(ValueDifference("变量" + variable.name,
                                       ValueText(recorded ? *recorded : empty),
                                       ValueText(variable.value)));
    }
  }
  if (now.stopped) {
    VerifyDifference d;
    d.quantity = "计算";
    d.computed = *now.stopped;
    d.message = "按输入计算：" + *now.stopped;
    values.push_back(std::move(d));
  }

  // (b) the visible text against the statement of the recomputed case.
  // A file whose visible text was not read (a PDF) is judged by its values alone.
  std::vector<VerifyDifference> text;
  if (report.textChecked) {
    CompareText(contents.text, now.statement, text, report.earlierWordings);
  }
  const bool textEdited =
      report.textChecked && Sha256Hex(CanonicalVisibleText(contents.text)) != c.visibleTextSha256;

  if (textEdited) report.causes.push_back(VerifyCause::EditedText);
  const bool valuesDiffer = resultsDiffer || variablesDiffer || now.stopped.has_value();
  const bool otherVersion = c.programVersion != ProgramVersion();
  if (valuesDiffer) {
    const auto noted = [&](std::string_view code) {
      return std::any_of(c.notes.begin(), c.notes.end(),
                         [&](const CaseNote& note) { return note.code == code; });
    };
    const bool boxesChanged = noted(kBoxesChangedNote);
    if (AllEmpty(c.variables) || noted(kNotCalculatedNote)) {
      report.causes.push_back(VerifyCause::NotComputed);
    } else if (boxesChanged) {
      report.causes.push_back(VerifyCause::BoxesChanged);
    } else if (otherVersion) {
      report.causes.push_back(VerifyCause::OtherVersion);
    } else if (resultsDiffer && !variablesDiffer && !now.stopped) {
      report.causes.push_back(VerifyCause::EditedResult);
    } else if (now.stopped) {
      report.causes.push_back(VerifyCause::CalculationStopped);
    } else {
      report.causes.push_back(VerifyCause::ComputesDifferently);
    }
  } else if (!text.empty() && !textEdited) {
    // Same values, same text as written, yet this version words the statement differently.
    report.causes.push_back(otherVersion ? VerifyCause::OtherVersion
                                         : VerifyCause::ComputesDifferently);
  }

  // (c) a PDF's pages against this program's drawing of the recomputed statement.
  report.pdf = contents.drawing.has_value();
  std::vector<VerifyDifference> drawn;
  if (contents.drawing) {
    PagesCompared pages = ComparePages(*contents.drawing, now, c, redraw);
    drawn = std::move(pages.differences);
    report.causes.insert(report.causes.begin(), pages.causes.begin(), pages.causes.end());
    if (!pages.incomparable.empty()) {
      // Pages that cannot be compared are no ground for a consistent verdict.
      if (report.causes.empty() && text.empty() && values.empty()) {
        report.verdict = Verdict::Unreadable;
        report.reason = pages.incomparable;
        return report;
      }
      drawn.push_back(DrawnDifference("PDF的页面", "PDF的页面未能核对：" + pages.incomparable));
    } else {
      report.pagesChecked = true;
    }
  }

  report.differences = std::move(drawn);
  report.differences.insert(report.differences.end(), text.begin(), text.end());
  report.differences.insert(report.differences.end(), values.begin(), values.end());
  // What the file shows otherwise than as read: the text compared is not all that is shown.
  if (report.textChecked) report.findings = contents.findings;
  if (report.causes.empty() && report.differences.empty() && report.findings.empty()) {
    report.verdict = Verdict::Consistent;
    return report;
  }
  report.verdict = Verdict::Inconsistent;
  for (ReadFinding finding : report.findings) {
    report.reason += (report.reason.empty() ? "" : "；") + std::string(ReadFindingText(finding));
  }
  for (VerifyCause cause : report.causes) {
    report.reason += (report.reason.empty() ? "" : "；") + CauseText(cause, c);
  }
  return report;
}

VerifyReport VerifyStatementFile(const std::string& pathUtf8, const PdfRedraw& redraw) {
  try {
    return VerifyStatement(ReadStatementFile(pathUtf8), redraw);
  } catch (const StatementEncryptedError& error) {
    VerifyReport report;
    report.reason = error.what();
    report.encrypted = true;
    return report;
  } catch (const StatementReadError& error) {
    VerifyReport report;
    report.reason = error.what();
    return report;
  }
}

std::string ComparedNote(const VerifyReport& report) {
  if (report.verdict == Verdict::Unreadable || report.textChecked) return {};
  if (report.pagesChecked) {
    return report.verdict == Verdict::Consistent ? "（PDF的各页与本程序按案例画出的逐页相同）" : "";
  }
  return "（PDF的可见文字未核对，只核对了案例中的计算结果和变量）";
}

std::string VerdictHeadline(const VerifyReport& report) {
  switch (report.verdict) {
    case Verdict::Consistent: {
      if (report.pagesChecked) return "一致" + ComparedNote(report);
      if (!report.textChecked) return "计算结果一致" + ComparedNote(report);
      std::string text = "一致";
      for (std::size_t n = 0; n < report.earlierWordings.size(); ++n) {
        text += (n == 0 ? "（按早先版本的措辞印出的段落：" : "；") + report.earlierWordings[n];
      }
      if (!report.earlierWordings.empty()) text += "）";
      return text;
    }
    case Verdict::Unreadable:
      return report.encrypted ? report.reason : "无法校核：" + report.reason;
    case Verdict::Inconsistent:
      break;
  }
  return "不一致：" + report.reason + ComparedNote(report);
}

std::string VerdictText(const VerifyReport& report) {
  std::string text = VerdictHeadline(report);
  if (report.verdict != Verdict::Inconsistent) return text;
  for (const VerifyDifference& d : report.differences) text += "\n" + d.message;
  return text;
}

std::string CheckedLine(const VerifyReport& report) {
  if (report.verdict == Verdict::Unreadable || !report.checked) return {};
  const VerifyChecked& c = *report.checked;
  const std::optional<CaseWindow> window = WindowNamed(c.window);
  const std::string_view caption = window ? RecordOf(*window).caption : std::string_view(c.window);
  std::string line = "校核的案例：" + std::string(caption) + "窗口，介质：" +
                     (c.medium.empty() ? std::string("（未选）") : c.medium);
  for (const VerifyChecked::Result& r : c.results) {
    line += "，" + r.caption + "=" + (r.text.empty() ? "（空）" : r.text + r.unit);
  }
  line += "，推荐的安全阀：";
  line += c.valve ? "do=" + std::to_string(c.valve->doMm) +
                        "mm，DN=" + std::to_string(c.valve->dn) + "mm"
                  : std::string("无");
  return line;
}

std::string ResultCaption(std::string_view box) {
  std::string caption(box);
  ForEachKind([&](auto kind) {
    for (const auto& row : decltype(kind)::kResults) {
      if (row.control == box) caption = row.caption;
    }
  });
  return caption;
}

}  // namespace valdoria
