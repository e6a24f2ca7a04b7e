// Verifying statements: the verdicts and their causes on statements made as the windows make
// them (计算, perhaps a change, then the statement), and valdoria-calc verify run as the
// executable on real files: edited, re-saved by LibreOffice, made by python-docx, hostile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#if defined(__unix__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves the declaration of environ to the program. VerifyWithPeakMemory passes it to
// posix_spawn, so that the child runs with the environment of the test process.
extern char** environ;
#endif

#include "calc/relief/fire_exposure.h"
#include "calc/relief/gas_relief.h"
#include "calc/review/review.h"
#include "case/gas_case.h"
#include "case/kinds/gas_inputs.h"
#include "case/kinds/liquefied_inputs.h"
#include "case/liquefied_case.h"
#include "case/statement_case.h"
#include "cli/verify/verify.h"
#include "formats/docx/docx_reader.h"
#include "formats/statement_file.h"
#include "platform/report_error.h"
#include "statements/gas_statement.h"
#include "statements/liquefied_statement.h"
#include "tests/support/gas_boxes.h"
#include "tests/support/read_docx.h"
#include "tests/support/run_calc.h"

namespace valdoria::cli {
namespace {

// Stands in for the disk: the bytes the report writer hands to Save are copied here, so a
// statement can be made and read back without a file. A second Save on the same target replaces
// the first, so the helpers below make a fresh target for each statement.
class MemoryTarget : public StatementTarget {
 public:
  std::string Save(const std::string&, const std::string& docxBytes) override {
    bytes = docxBytes;
    return "memory.docx";
  }
  void Open(const std::string&) override {}
  std::string bytes;
};

// The gas window as it stands when its statement button is pressed.
struct GasWindow {
  int medium = kMediumAir;
  GasBoxes boxes;
  // The result boxes as text. Compute fills them and Case hands them on unchecked, so a test can
  // overwrite one after Compute to get a statement whose results do not follow from its inputs.
  std::string reliefRate, dischargeArea, throatDiameter;
  // The calculation's variables, kept apart from the boxes. Changing a box after Compute does not
  // touch them, so the statement then carries new inputs beside the old variables, which is how
  // several rows below bring about a difference.
  GasVariables vars;
  std::vector<CaseNote> notes;

  // Takes the boxes as they stand at the moment of the call. Compute and Bytes each call it anew,
  // so a field changed between the two reaches the statement without having been calculated.
  GasCase Case() const {
    GasCase c;
    c.mediumIndex = medium;
    // Derived from the index, so that the medium's text and its number cannot disagree in a case
    // made here.
    c.mediumText = GasMediumItemText(medium);
    c.designPressure = boxes.designPressure;
    c.designTemperature = boxes.designTemperature;
    c.pipeInnerDiameter = boxes.pipeInnerDiameter;
    c.inletVelocity = boxes.inletVelocity;
    c.steamDensity = boxes.steamDensity;
    c.compressibility = boxes.compressibility;
    c.molarMass = boxes.molarMass;
    c.adiabaticExponent = boxes.adiabaticExponent;
    c.standardDensity = boxes.standardDensity;
    c.reliefRate = reliefRate;
    c.dischargeArea = dischargeArea;
    c.throatDiameter = throatDiameter;
    return c;
  }

  // 计算, with the notes the window's footer then shows.
  void Compute() {
    const GasComputation done = ComputeGasCase(Case(), vars);
    // ASSERT_FALSE returns from the function it stands in, so Compute has to be void, and a stop
    // ends Compute but not the test that called it. The result boxes and notes then keep what they
    // held before. The text of the stop is read only when the assertion fails, that is, when there
    // is a stop to read.
    ASSERT_FALSE(done.stopped) << done.stopped->what();
    reliefRate = done.shown.reliefRate;
    dischargeArea = done.shown.dischargeArea;
    throatDiameter = done.shown.throatDiameter;
    notes = done.notes;
  }

  // The statement file's bytes, as the window writes them.
  std::string Bytes() {
    // The target and the messages are declared before the writer that refers to them, so they are
    // destroyed after it.
    MemoryTarget target;
    CollectedMessages messages;
    ReportWriter w(messages, &target, kGasStatementTitle);
    // Nothing is calculated here: the fields are written as they stand, edited or not. The writer
    // must have called Save by the time this returns, because the target's bytes are read on the
    // next line while the writer is still alive.
    WriteGasCaseStatement(Case(), vars, notes, w);
    return target.bytes;
  }

  // The statement file read back; `version` stands for the program that wrote it.
  StatementFileContents Statement(const std::string& version = ProgramVersion()) {
    StatementFileContents contents = ReadStatementBytes(Bytes());
    // For the running version the case XML stays byte for byte as it was written. For another one
    // the case is parsed, given the other version and written out again; the results, the
    // variables and the paragraphs of the visible text remain those this program made, so the
    // version is the one thing the verifier sees changed.
    if (version != ProgramVersion()) {
      StatementCase c = ParseCaseXml(*contents.caseXml);
      c.programVersion = version;
      contents.caseXml = CaseXml(c);
    }
    return contents;
  }
};

// The inputs most tests start from: P 1.6, t 50, d 100, v 20, the same four that SetUp gives the
// executable. The window is returned uncalculated and by value, so a test can change its own copy
// before it calls Compute.
GasWindow Air() {
  GasWindow window;
  window.medium = kMediumAir;
  window.boxes.designPressure = "1.6";
  window.boxes.designTemperature = "50";
  window.boxes.pipeInnerDiameter = "100";
  window.boxes.inletVelocity = "20";
  return window;
}

// The liquefied-gas window. Unlike GasWindow it calculates and writes in one step, so its results
// cannot be edited between the two; what a test can vary is the options, the box texts and the
// variables it passes in.
struct LiquefiedWindow {
  // Element n is the button Option n+1. The first four choose the vessel, the last two the
  // insulation, and a valid case has one selected in each group.
  std::array<bool, 6> options{false, false, true, false, true, false};  // vertical, no insulation
  // The texts follow the order of kLiquefiedInputBoxes. The last four depend on the insulation:
  // without it the environment factor and the liquid level are given (1 and 1.5) and the last two
  // stay blank; with it the tests blank those and give thickness 50 and conductivity 0.2 instead.
  LiquefiedBoxes boxes{{"1.6", "50", "10", "2", "44", "1.13", "0.9", "300", "1", "1.5", "", ""}};
  std::string reliefRate, dischargeArea, throatDiameter;

  // The variables belong to the caller, so that two windows can be calculated one after the other
  // on the same set, as LiquefiedRecomputationStartsFromTheRecordedVariables does.
  StatementFileContents ComputeAndState(LiquefiedVariables& vars) {
    LiquefiedCase c;
    // The table numbers the options from 1 and the array from 0, hence the subtraction: Option3 is
    // element 2. If two vessels were selected, the later one in the table would win here without a
    // message.
    for (const VesselTypeLine& vessel : kVesselTypes) {
      if (options[static_cast<std::size_t>(vessel.option - 1)]) c.vessel = vessel.type;
    }
    // Element 5 is not looked at: with element 4 false the insulation is adequate, whatever
    // element 5 holds. A test should still set the two as a pair.
    c.insulation = options[4] ? Insulation::None : Insulation::Adequate;
    for (std::size_t n = 0; n < boxes.text.size(); ++n) {
      // The table holds pointers to members, so this writes text n into the field of the case that
      // row n names. The order of the texts must therefore follow the table.
      c.*kLiquefiedInputBoxes[n].text = boxes.text[n];
    }
    const LiquefiedComputation done = ComputeLiquefiedCase(c, vars);
    // EXPECT and not ASSERT, because the function returns a value and a fatal assertion needs a
    // void function. After a stop the code goes on and still writes a statement.
    EXPECT_FALSE(done.stopped);
    reliefRate = done.shown.reliefRate;
    dischargeArea = done.shown.dischargeArea;
    throatDiameter = done.shown.throatDiameter;
    MemoryTarget target;
    CollectedMessages messages;
    ReportWriter w(messages, &target, kLiquefiedStatementTitle);
    // Written from the case the calculation gave back, which holds the results, and not from c,
    // which holds the inputs alone.
    WriteLiquefiedCaseStatement(done.shown, vars, done.notes, w);
    return ReadStatementBytes(target.bytes);
  }
};

std::string Lines(const VerifyReport& report) {
  return VerdictText(report);
}

TEST(Verify, StatementsOfEveryMediumAndVesselAreConsistent) {
  GasWindow other = Air();
  other.medium = kMediumOtherGas;
  other.boxes.compressibility = "0.98";
  other.boxes.molarMass = "44";
  other.boxes.adiabaticExponent = "1.3";
  other.boxes.standardDensity = "1.98";
  GasWindow steam = Air();
  steam.medium = kMediumSteam;
  steam.boxes.steamDensity = "8.5";
  GasWindow nitrogen = Air();
  nitrogen.medium = kMediumNitrogen;
  GasWindow none = Air();
  none.medium = kMediumNone;
  // The loop variable is a copy because the elements of an initializer list are const and Compute
  // changes the window. The window with no medium chosen is included: it too must calculate
  // without a stop and verify.
  for (GasWindow window : {Air(), nitrogen, other, steam, none}) {
    window.Compute();
    const VerifyReport report = VerifyStatement(window.Statement());
    EXPECT_EQ(report.verdict, Verdict::Consistent) << window.medium << "\n" << Lines(report);
    EXPECT_EQ(Lines(report), "一致");
  }
  // Three vessel types, two without insulation and one with it, so that both ways of choosing the
  // last four boxes are recomputed.
  for (const auto& options : {std::array<bool, 6>{false, false, true, false, true, false},
                              std::array<bool, 6>{false, false, false, true, false, true},
                              std::array<bool, 6>{true, false, false, false, true, false}}) {
    LiquefiedWindow window;
    window.options = options;
    if (options[5])
      window.boxes.text = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "300", "", "", "50", "0.2"};
    LiquefiedVariables vars;
    const VerifyReport report = VerifyStatement(window.ComputeAndState(vars));
    EXPECT_EQ(report.verdict, Verdict::Consistent) << Lines(report);
  }
}

TEST(Verify, AStatementWithReviewNotesIsConsistent) {
  // A blank temperature and a far too small pipe: the calculation's notes are part of the
  // statement, and the recomputation makes the same ones.
  GasWindow window = Air();
  window.boxes.designTemperature = "";
  window.boxes.pipeInnerDiameter = "1,5";
  window.Compute();
  // Guards the test against proving nothing: if these inputs stopped giving notes, the checks
  // below would no longer be about a statement with notes.
  ASSERT_FALSE(window.notes.empty());
  const StatementFileContents contents = window.Statement();
  bool section = false;
  for (const std::string& paragraph : contents.text.paragraphs)
    section |= paragraph == "三、校核提示：";
  EXPECT_TRUE(section);
  // The notes must survive the way into the file and back unchanged, since they are part of what
  // the recomputation is compared with.
  EXPECT_EQ(ParseCaseXml(*contents.caseXml).notes, window.notes);
  const VerifyReport report = VerifyStatement(contents);
  EXPECT_EQ(report.verdict, Verdict::Consistent) << Lines(report);
}

TEST(Verify, AValueEditedInTheTextIsNamedWithBothNumbers) {
  GasWindow window = Air();
  window.Compute();
  StatementFileContents contents = window.Statement();
  // A reference into the contents, so the edit below changes the visible text while the case in
  // the same file keeps the true value. That disagreement is what the verifier has to find.
  std::string& ws = contents.text.paragraphs[12];  // paragraph 13: the relief rate
  ASSERT_NE(ws.find(window.reliefRate), std::string::npos) << ws;
  std::string edited = window.reliefRate;
  // Raises the second digit by one and turns 9 into 0, so the text keeps its length and still
  // reads as a number. With ρ = 20.327 the relief rate is 100²·2.83×10⁻³·20.327·20, about 11505,
  // and the edited text begins with 12505.
  edited[1] = edited[1] == '9' ? '0' : static_cast<char>(edited[1] + 1);
  ws.replace(ws.find(window.reliefRate), window.reliefRate.size(), edited);

  const VerifyReport report = VerifyStatement(contents);
  EXPECT_EQ(report.verdict, Verdict::Inconsistent);
  EXPECT_EQ(report.causes, std::vector<VerifyCause>{VerifyCause::EditedText});
  // One edited number gives one difference: the lines calculated from Ws are compared with the
  // recomputation, not with the edited figure, so they still agree.
  ASSERT_EQ(report.differences.size(), 1u) << Lines(report);
  EXPECT_EQ(report.differences[0].message,
            "第13段 安全泄放量Ws：计算书中为" + edited + "，按输入计算为" + window.reliefRate);
  // The report counts paragraphs from 1, as a reader of the document would, while the vector above
  // is indexed from 0: element 12 is paragraph 13.
  EXPECT_EQ(report.differences[0].paragraph, 13);
}

TEST(Verify, TheCausesOfADifferenceAreToldApart) {
  struct Row {
    const char* what;
    std::function<StatementFileContents()> make;
    VerifyCause cause;
    const char* names;  // a quantity the differences name
  };
  // Each row makes its statement when the loop below calls it, so a failure while making one is
  // reported during that row's turn. The rows differ in what changed after Compute, and each must
  // lead to exactly one cause.
  const std::vector<Row> rows = {
      {"boxes changed after the calculation, with the case's note",
       [] {
         // The results and variables belong to P 1.6 while the box says 1.7. The note added below
         // is what makes the cause BoxesChanged; the next row has the same kind of change without
         // a note and gets another cause.
         GasWindow w = Air();
         w.Compute();
         w.boxes.designPressure = "1.7";
         w.notes.push_back(
             {"changed-after-calculation", "设计压力P", "形成计算书时设计压力P为“1.7”。"});
         return w.Statement();
       },
       VerifyCause::BoxesChanged, "安全泄放量Ws"},
      {"boxes changed after the calculation, no note",
       [] {
         // With no note and with this program's own version in the case, nothing in the statement
         // accounts for the difference, so the cause is the general one, that the inputs compute
         // differently. The difference shows in a variable as well as in the results.
         GasWindow w = Air();
         w.Compute();
         w.boxes.pipeInnerDiameter = "80";
         return w.Statement();
       },
       VerifyCause::ComputesDifferently, "变量cj"},
      {"a result box typed over",
       [] {
         // The boxes and the variables still agree with the recomputation and one result alone
         // does not. That pattern is what marks a result typed over.
         GasWindow w = Air();
         w.Compute();
         w.dischargeArea = "999.999";
         return w.Statement();
       },
       VerifyCause::EditedResult, "最小排放面积A"},
      {"another version computing differently",
       [] {
         // A result is changed here much as in the row before, but the case names version 1.9.0. A
         // difference in a case of another version is put down to that version and not to an edit.
         GasWindow w = Air();
         w.Compute();
         w.reliefRate = "1434.249";
         return w.Statement("1.9.0");
       },
       VerifyCause::OtherVersion, "安全泄放量Ws"},
      {"a statement made before any calculation",
       [] {
         // Compute is left out on purpose: the result boxes are blank and the variables have their
         // initial values. The note is the one a window adds when a statement is made before
         // calculating.
         GasWindow w = Air();
         w.notes = {{"not-calculated", "", "形成计算书前尚未按“计算”。"}};
         return w.Statement();
       },
       VerifyCause::NotComputed, "安全泄放量Ws"},
      {"inputs that stop the calculation",
       [] {
         // The calculation has to succeed once, with k = 1.3, so that the statement holds results;
         // the change to k = 1 afterwards makes the recomputation stop. The difference then names
         // the calculation itself, since there is no recomputed value to set against a box.
         GasWindow w = Air();
         w.medium = kMediumOtherGas;
         w.boxes.compressibility = "1";
         w.boxes.molarMass = "44";
         w.boxes.adiabaticExponent = "1.3";
         w.boxes.standardDensity = "2";
         w.Compute();
         w.boxes.adiabaticExponent = "1";  // k = 1 divides by zero
         return w.Statement();
       },
       VerifyCause::CalculationStopped, "计算"},
  };
  for (const Row& row : rows) {
    const VerifyReport report = VerifyStatement(row.make());
    EXPECT_EQ(report.verdict, Verdict::Inconsistent) << row.what;
    // Compared as a whole list, so a second cause beside the expected one fails the row too.
    EXPECT_EQ(report.causes, std::vector<VerifyCause>{row.cause}) << row.what << "\n"
                                                                  << Lines(report);
    bool named = false;
    // One matching difference is enough: a changed input usually alters several quantities, and
    // the row names one of them.
    for (const VerifyDifference& d : report.differences) named |= d.quantity == row.names;
    EXPECT_TRUE(named) << row.what << "\n" << Lines(report);
  }
}

// The other gas's density: this version's statements divide it by Z and verify by it; a case
// recorded by 2.0.0 or before is recomputed by the ideal gas's density of its version, so the
// same results are consistent only as that version's.
TEST(Verify, EachVersionsStatementIsRecomputedByThatVersionsDensity) {
  // A dense gas is needed to tell the two formulas apart: with Z near 1 the densities with and
  // without the division would nearly coincide. These are the figures of carbon dioxide in the
  // substance tests, with Z 0.68.
  GasWindow dense;
  dense.medium = kMediumOtherGas;
  dense.boxes = Boxes("6", "50", "50", "16.5");
  dense.boxes.compressibility = "0.68";
  dense.boxes.molarMass = "44.01";
  dense.boxes.adiabaticExponent = "1.29";
  dense.boxes.standardDensity = "1.963";
  dense.Compute();
  const VerifyReport now = VerifyStatement(dense.Statement());
  EXPECT_EQ(now.verdict, Verdict::Consistent) << Lines(now);

  // 2.0.0 computed ρ = 273·1.963·67/323 = 111.162 for these inputs, not 111.162/0.68.
  const struct {
    const char* version;
    Verdict verdict;
  } rows[] = {{"2.0.0", Verdict::Inconsistent},
              {"1.9.0", Verdict::Inconsistent},
              {"2.1.0", Verdict::Consistent},
              {"3.0.0", Verdict::Consistent}};
  // The statement holds the same numbers in every row, worked out with the division by Z; the
  // version written into the case is all that changes. So the verdict shows which density the
  // verifier picked for that version: the ideal gas's for 2.0.0 and 1.9.0, the one divided by Z
  // from 2.1.0 on.
  for (const auto& row : rows) {
    const VerifyReport report = VerifyStatement(dense.Statement(row.version));
    EXPECT_EQ(report.verdict, row.verdict) << row.version << "\n" << Lines(report);
    if (row.verdict == Verdict::Consistent) continue;
    bool density = false;
    for (const VerifyDifference& d : report.differences) {
      // The figure looked for is the verifier's own, not the statement's. Pd = 1.1·6 + 0.1 = 6.7
      // MPa gives the 67 and 273 + 50 the 323, so 273·1.963·67/323 = 111.162; the statement has
      // that divided by 0.68, about 163.47.
      density |= d.quantity == "气体密度ρ" && d.computed.find("111.162") != std::string::npos;
    }
    EXPECT_TRUE(density) << row.version << "\n" << Lines(report);
  }
}

TEST(Verify, LiquefiedRecomputationStartsFromTheRecordedVariables) {
  // The variables outlive the window: a case keeps what an earlier calculation left, and the
  // recomputation must start from it to come out the same.
  LiquefiedVariables vars;
  LiquefiedWindow insulated;
  insulated.options = {false, false, false, true, false, true};
  insulated.boxes.text = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "300", "", "", "50", "0.2"};
  // This statement is thrown away; the call is made for what it leaves in the variables, which the
  // second window then starts from.
  insulated.ComputeAndState(vars);
  LiquefiedWindow bare;
  const VerifyReport report = VerifyStatement(bare.ComputeAndState(vars));
  EXPECT_EQ(report.verdict, Verdict::Consistent) << Lines(report);
}

TEST(Verify, FilesThatAreNotStatementsAreUnreadable) {
  GasWindow window = Air();
  window.Compute();
  StatementFileContents none = window.Statement();
  // The visible text stays complete. The case alone decides whether a document counts as a
  // statement, so without it there is no verdict on the numbers.
  none.caseXml.reset();
  EXPECT_EQ(VerifyStatement(none).verdict, Verdict::Unreadable);
  EXPECT_EQ(Lines(VerifyStatement(none)), "无法校核：不是Valdoria计算书：文件中没有计算书的案例");

  StatementFileContents newer = window.Statement();
  // The 10 is the length of format="1", so the attribute is replaced whole. If the attribute were
  // not found, replace would throw std::out_of_range and the test would fail, not pass by
  // accident.
  newer.caseXml->replace(newer.caseXml->find("format=\"1\""), 10, "format=\"7\"");
  const VerifyReport report = VerifyStatement(newer);
  EXPECT_EQ(report.verdict, Verdict::Unreadable);
  EXPECT_NE(report.reason.find("第7版格式"), std::string::npos) << report.reason;
}

// A box of the liquefied-gas window that the gas window does not declare.
std::string LiquefiedOnlyBox() {
  // A control counts as the gas window's whether it is an input or a result there, so that the
  // name returned is foreign to both tables.
  const auto gasHas = [](std::string_view control) {
    for (const auto& row : kGasInputs) {
      if (row.control == control) return true;
    }
    for (const auto& row : kGasResults) {
      if (row.control == control) return true;
    }
    return false;
  };
  // The inputs are searched before the results, and the first name the gas window lacks is taken.
  // Looking it up keeps the test right when a table changes; if the windows shared every name the
  // result would be empty, which the caller asserts against.
  for (const auto& row : kLiquefiedInputs) {
    if (!gasHas(row.control)) return std::string(row.control);
  }
  for (const auto& row : kLiquefiedResults) {
    if (!gasHas(row.control)) return std::string(row.control);
  }
  return {};
}

TEST(Verify, ACaseThatIsNotOneOfAWindowIsRefusedWhole) {
  // One edit of the case part each; every one is refused with one message, nothing compared.
  struct Row {
    const char* name;
    bool liquefied;
    // The first occurrence of old in the case XML is replaced, so the text must be one whose first
    // occurrence is the intended element. The rows with >0.65< and >0.12< find their variable by
    // its value: if these constants change, the rows must follow.
    std::string old, replacement;
    std::string reason;
  };
  const std::string liquefiedBox = LiquefiedOnlyBox();
  ASSERT_FALSE(liquefiedBox.empty());
  const std::vector<Row> rows = {
      {"a box named twice", false, "name=\"Text2\"", "name=\"Text1\"", "输入框“Text1”出现了两次"},
      {"a result named like a box", false, "name=\"Text6\"", "name=\"Text3\"",
       "结果框“Text3”与输入框同名"},
      {"a box without a name", false, "name=\"Text4\"", "name=\"\"", "有一个输入框没有名称"},
      {"a box the window has not", false, "name=\"Text4\"", "name=\"Text44\"",
       "输入框“Text44”不是这个窗口的"},
      {"a liquefied box in a gas case", false, "name=\"Text4\"", "name=\"" + liquefiedBox + "\"",
       "输入框“" + liquefiedBox + "”不是这个窗口的"},
      {"an unknown variable", false, "name=\"pd\"", "name=\"pd2\"", "变量“pd2”不是这个窗口的"},
      {"a variable named twice", false, "name=\"ke\"", "name=\"c\"", "变量“c”出现了两次"},
      {"an infinite number", false, ">0.65<", ">inf<", "变量“ke”的数值不是有限数"},
      {"not a number", false, ">0.12<", ">nan<", "变量“po”的数值不是有限数"},
      {"two vessel types", true, "name=\"Option1\" selected=\"false\"",
       "name=\"Option1\" selected=\"true\"", "选项按钮应选中一种容器类型和一种保温层情况"},
      {"no insulation choice", true, "name=\"Option5\" selected=\"true\"",
       "name=\"Option5\" selected=\"false\"", "选项按钮应选中一种容器类型和一种保温层情况"},
  };
  GasWindow gas = Air();
  gas.Compute();
  LiquefiedVariables vars;
  LiquefiedWindow liquefied;
  // Both statements are made once and each row edits its own copy, so the edits do not add up from
  // row to row.
  const StatementFileContents statements[] = {gas.Statement(), liquefied.ComputeAndState(vars)};
  for (const Row& row : rows) {
    StatementFileContents contents = statements[row.liquefied ? 1 : 0];
    std::string& xml = *contents.caseXml;
    // Shows the whole XML when the text to edit is no longer there, which is the likely failure
    // after a change to how the case is written.
    ASSERT_NE(xml.find(row.old), std::string::npos) << row.name << "\n" << xml;
    xml.replace(xml.find(row.old), row.old.size(), row.replacement);
    const VerifyReport report = VerifyStatement(contents);
    EXPECT_EQ(report.verdict, Verdict::Unreadable) << row.name;
    // The whole message is compared, so a second complaint or a list of differences after the
    // reason would fail the row.
    EXPECT_EQ(Lines(report), std::string("无法校核：计算书中的案例无法读取：") + row.reason + "。")
        << row.name;
  }
}

TEST(Verify, AStatementWhoseTextWasNotReadIsJudgedByItsValuesAndSaysSo) {
  // A PDF's visible text is not read: the verdict never calls it consistent, and says what it
  // compared.
  GasWindow window = Air();
  window.Compute();
  // A statement made as a Word document stands in for the PDF: clearing the flag and the text
  // leaves what the verifier has when it can read the case but not the visible text.
  StatementFileContents pdf = window.Statement();
  pdf.visibleTextRead = false;
  pdf.text = {};
  const VerifyReport same = VerifyStatement(pdf);
  EXPECT_EQ(same.verdict, Verdict::Consistent);
  EXPECT_FALSE(same.textChecked);
  EXPECT_EQ(Lines(same), "计算结果一致（PDF的可见文字未核对，只核对了案例中的计算结果和变量）");
  const nlohmann::json json = nlohmann::json::parse(VerdictJson("s.pdf", same));
  EXPECT_EQ(json.at("textChecked"), false);
  EXPECT_EQ(json.at("message"), Lines(same));

  // A result typed over before the statement: found in the values alone.
  window.dischargeArea = "999.999";
  // The text is left in the contents this time and the flag alone says it was not read. The
  // verifier must go by the flag, so the differences below carry paragraph 0, meaning no place in
  // the text.
  StatementFileContents typedOver = window.Statement();
  typedOver.visibleTextRead = false;
  const VerifyReport differs = VerifyStatement(typedOver);
  EXPECT_EQ(differs.verdict, Verdict::Inconsistent);
  EXPECT_EQ(Lines(differs).substr(0, Lines(differs).find('\n')),
            "不一致：结果框中的数值在计算之后被改写过（PDF的可见文字未核对，只核对了案例中的计算结"
            "果和变量）");
  for (const VerifyDifference& d : differs.differences) EXPECT_EQ(d.paragraph, 0) << d.message;

  // The same statement read with its text: "一致" as ever.
  EXPECT_EQ(Lines(VerifyStatement(window.Statement())).substr(0, 9), "不一致");
  // Compute refills the results from the unchanged inputs, so this is again the plain statement of
  // the start of the test, now judged with its text.
  window.dischargeArea.clear();
  window.Compute();
  const VerifyReport docx = VerifyStatement(window.Statement());
  EXPECT_TRUE(docx.textChecked);
  EXPECT_EQ(Lines(docx), "一致");
}

TEST(Verify, DamagedFilesAreRefusedOrVerifiedNeverMisread) {
  // A statement with bytes overwritten here and there: the reader refuses it, or reads it and
  // the verdict says what changed; it never crashes (the sanitizer build runs this too).
  GasWindow window = Air();
  window.Compute();
  const std::string original = window.Bytes();
  // A fixed seed makes the damage the same on every run, so a round number in a failure is enough
  // to repeat it.
  std::uint32_t seed = 12345;
  // A linear congruential generator: the unsigned product wraps modulo 2³², which the language
  // defines. The assignment yields the new state, so each call moves the sequence on by one.
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    std::string damaged = original;
    // One to four bytes by turns: round 0 changes one, round 3 four, round 4 one again.
    for (int k = 0; k < 1 + round % 4; ++k) {
      // The new byte comes from the top eight bits because the low bits of such a generator repeat
      // with a short period. Since C++17 the right side of an assignment is evaluated first, so
      // the byte is drawn before its position and the sequence does not depend on the compiler.
      damaged[next() % damaged.size()] = static_cast<char>(next() >> 24);
    }
    // Rounds 0, 7, 14 and so on also lose their tail. The length left may be anything from zero up
    // to one byte less than the original.
    if (round % 7 == 0) damaged.resize(next() % damaged.size());  // cut short
    try {
      const VerifyReport report = VerifyStatement(ReadStatementBytes(damaged));
      // Read back: a consistent verdict only when the text and the case are intact.
      if (report.verdict == Verdict::Consistent) {
        // A consistent verdict is allowed after damage, for one because a byte may be overwritten
        // with the value it already had. Then what was read must equal what the undamaged file
        // gives, in the text and in the case.
        const StatementFileContents intact = ReadStatementBytes(original);
        const StatementFileContents read = ReadStatementBytes(damaged);
        EXPECT_EQ(read.text, intact.text) << round;
        EXPECT_EQ(ParseCaseXml(*read.caseXml), ParseCaseXml(*intact.caseXml)) << round;
      }
    } catch (const StatementReadError&) {
      // This is the one exception accepted as a refusal. An exception of another type leaves the
      // test body and fails the test.
      ++refused;
    }
  }
  // If no file were refused the damage would not be reaching the reader's checks, and the rounds
  // above would show little.
  EXPECT_GT(refused, 0);
}

// --- valdoria-calc verify, the executable --------------------------------------------------

void Fixture(const QString& kind, const QString& in, const QString& out,
             const QStringList& args = {}) {
  // Runs the fixture script with a kind, the statement to start from, the file to write and the
  // kind's own arguments. The interpreter and the script are paths fixed when the test is built.
  QProcess process;
  process.start(QStringLiteral(VALDORIA_PYTHON3),
                QStringList{QStringLiteral(VALDORIA_FIXTURES), kind, in, out} + args);
  // The limit is two minutes. The call also returns false when the process could not be started,
  // so a missing interpreter fails here. As in Compute, the assertion leaves this helper and not
  // the test that called it.
  ASSERT_TRUE(process.waitForFinished(120000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Makes a gas and a liquefied statement with the executable for each test, in a temporary
// directory of that test's own. googletest builds a new fixture object per test and QTemporaryDir
// removes the directory with it, so tests may write beside the statements without disturbing one
// another.
class VerifyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    gas_ = dir_.filePath("gas.docx");
    liquefied_ = dir_.filePath("liquefied.docx");
    CalcRun gas =
        RunCalc({"gas", "--medium", "air", "--pressure", "1.6", "--temperature", "50",
                 "--pipe-diameter", "100", "--velocity", "20", "--json", "--report", gas_});
    ASSERT_EQ(gas.status, 0) << gas.err;
    // Ws is taken from the JSON of the same run that wrote the report. The tests therefore compare
    // the file with what the program printed, and do not need a changed figure corrected here.
    gasWs_ = nlohmann::json::parse(gas.out).at("Ws").get<std::string>();
    CalcRun liquefied = RunCalc({"liquefied", "--vessel",
                                 "vertical",  "--insulation",
                                 "none",      "--pressure",
                                 "1.6",       "--temperature",
                                 "50",        "--length",
                                 "10",        "--outer-diameter",
                                 "2",         "--molar-mass",
                                 "44",        "--adiabatic-exponent",
                                 "1.13",      "--compressibility",
                                 "0.9",       "--latent-heat",
                                 "300",       "--environment-factor",
                                 "1",         "--liquid-level",
                                 "1.5",       "--json",
                                 "--report",  liquefied_});
    ASSERT_EQ(liquefied.status, 0) << liquefied.err;
    liquefiedWs_ = nlohmann::json::parse(liquefied.out).at("Ws").get<std::string>();
  }

  // Gives a name inside the temporary directory; the file itself need not exist, and some tests
  // rely on that.
  QString Path(const char* name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  QString gas_, liquefied_;
  std::string gasWs_, liquefiedWs_;
};

#if defined(__unix__)
TEST_F(VerifyCommand, EachVerdictIsPrintedAsSoonAsItIsReached) {
  // Many statements: the first verdict must be out while the later ones are still being
  // checked. Held back to the end, it would arrive only as the process exits.
  QStringList args{"verify"};
  // The one statement is named 400 times so that the run lasts long enough to be seen unfinished
  // after its first verdict.
  for (int n = 0; n < 400; ++n) args << gas_;
  QProcess process;
  process.start(CalcProgram(), args);
  ASSERT_TRUE(process.waitForStarted());
  std::string out;
  // Waits in steps of 100 ms, up to 600 times or about a minute, and stops at the first complete
  // line. A step that brings no output is not a failure, so the result of the wait is not used.
  for (int wait = 0; wait < 600 && out.find('\n') == std::string::npos; ++wait) {
    process.waitForReadyRead(100);
    out += process.readAllStandardOutput().toStdString();
  }
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), gas_.toStdString() + "：一致\n");
  // This is the real check: the first line has arrived and the process has not ended. Output held
  // back until exit would arrive with the process already finishing.
  EXPECT_EQ(process.state(), QProcess::Running);
  ASSERT_TRUE(process.waitForFinished(120000));
  out += process.readAllStandardOutput().toStdString();
  EXPECT_EQ(process.exitCode(), 0);
  // Each verdict and the line of what it was reached on.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 800);
}
#endif

// data/air-earlier-density-wording.docx was written by the version before the density line
// printed (273+t): air, P 1.6, t 50, d 100, v 20. Its paragraph 11 reads "÷(273+T)=20.327…".
TEST_F(VerifyCommand, AnEarlierVersionsDensityLineIsThatVersionsWordingAndAnEditIsNot) {
  const QString earlier =
      QStringLiteral(VALDORIA_CLI_TEST_DATA "/air-earlier-density-wording.docx");
  // An earlier wording with the right value keeps the verdict consistent and the status 0, but the
  // message names the paragraph, so the reader learns why the text differs from what is printed
  // now.
  const CalcRun plain = RunCalc({"verify", earlier});
  EXPECT_EQ(plain.status, 0) << plain.out;
  EXPECT_NE(plain.out.find("一致（按早先版本的措辞印出的段落：第11段：密度公式的分母"),
            std::string::npos)
      << plain.out;
  const CalcRun json = RunCalc({"verify", earlier, "--json"});
  const nlohmann::json verdict = nlohmann::json::parse(json.out);
  EXPECT_EQ(verdict.at("verdict"), "consistent");
  EXPECT_TRUE(verdict.at("differences").empty());

  // The same paragraph with its value changed as well is a hand edit, not the old wording.
  const QString edited = Path("earlier-edited.docx");
  Fixture("edit-text", earlier, edited, {"(273+T)=20.327", "(273+T)=20.372"});
  const CalcRun run = RunCalc({"verify", edited, "--json"});
  EXPECT_EQ(run.status, 1) << run.out;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report.at("causes"), nlohmann::json::array({"edited-text"})) << run.out;
  ASSERT_EQ(report.at("differences").size(), 1u) << run.out;
  EXPECT_EQ(report.at("differences")[0].at("paragraph"), 11);
  // Once the value is wrong the paragraph must be reported as an edit alone, without the remark
  // about an earlier version, which would excuse it.
  EXPECT_EQ(report.at("message").get<std::string>().find("早先版本"), std::string::npos);
}

TEST_F(VerifyCommand, APdfStatementIsJudgedByItsPagesRedrawnFromItsCase) {
  for (const char* window : {"gas", "liquefied"}) {
    const QString pdf = Path(window) + ".pdf";
    // The comparison goes through std::string because window is a char pointer, and comparing it
    // with a literal directly would compare addresses.
    QStringList args = window == std::string("gas")
                           ? QStringList{"gas", "--medium",        "steam", "--pressure",
                                         "1.0", "--pipe-diameter", "50",    "--velocity",
                                         "20",  "--steam-density", "5.147"}
                           : QStringList{"liquefied", "--vessel",
                                         "spherical", "--insulation",
                                         "adequate",  "--pressure",
                                         "1.6",       "--temperature",
                                         "50",        "--outer-diameter",
                                         "2",         "--molar-mass",
                                         "44",        "--adiabatic-exponent",
                                         "1.13",      "--compressibility",
                                         "0.9",       "--latent-heat",
                                         "300",       "--insulation-thickness",
                                         "50",        "--conductivity",
                                         "0.2"};
    ASSERT_EQ(RunCalc(args << "--report" << pdf).status, 0) << window;
    const CalcRun run = RunCalc({"verify", pdf});
    // A build that cannot read PDF statements answers that the file is not a Word document. The
    // skip leaves the whole test, so the second window is not tried either.
    if (run.out.find("不是Word文档") != std::string::npos) {
      GTEST_SKIP() << "this build reads no PDF statements yet: " << run.out;
    }
    EXPECT_EQ(run.status, 0) << window << "\n" << run.out;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
              "一致（PDF的各页与本程序按案例画出的逐页相同）\n");
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1)
                  .rfind(std::string("校核的案例：") +
                             (window == std::string("gas") ? "气体" : "液化气体") + "窗口",
                         0),
              0u)
        << run.out;
    // Exactly two lines, the verdict and what was checked: a difference printed after them would
    // fail here.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
    const nlohmann::json verdict = nlohmann::json::parse(RunCalc({"verify", pdf, "--json"}).out);
    // The text of a PDF is not compared paragraph by paragraph; the pages redrawn from the case
    // take its place. The two flags keep these ways of checking apart for whoever reads the JSON.
    EXPECT_EQ(verdict.at("textChecked"), false);
    EXPECT_EQ(verdict.at("pagesChecked"), true);
  }
}

// Pages that cannot be drawn again are no ground for a consistent verdict: without the PDF
// writer, or with a writer that fails or draws otherwise, a PDF statement is unreadable with
// the reason; drawn alike, it is consistent.
TEST_F(VerifyCommand, APdfWhosePagesCannotBeRedrawnIsNeverConsistent) {
  const QString pdf = Path("redraw") + ".pdf";
  ASSERT_EQ(RunCalc({"gas", "--medium", "air", "--pressure", "1.6", "--temperature", "50",
                     "--pipe-diameter", "100", "--velocity", "20", "--report", pdf})
                .status,
            0);
  const StatementFileContents contents = ReadStatementFile(pdf.toStdString());
  // The drawing is what the redrawn pages are compared with. Without it the rows below would not
  // exercise the comparison.
  ASSERT_TRUE(contents.drawing.has_value());
  // The lambda runs at once and lets bytes be const. It returns a value, so a file that does not
  // open is reported with EXPECT.
  const std::string bytes = [&] {
    QFile file(pdf);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }();
  struct Row {
    const char* name;
    // The function the verifier calls to draw the document again. Passing it in lets the rows play
    // a missing, a failing and a differing writer without changing the build.
    PdfRedraw redraw;
    Verdict verdict;
    const char* reason;
  };
  const Row rows[] = {
      {"no writer", nullptr, Verdict::Unreadable, "本程序在此不能生成PDF"},
      {"a writer that fails",
       [](const ReportDocument&, const StatementMetadata&) -> std::string {
         // The message thrown here must come back in brackets within the verifier's reason, so the
         // failure is reported as an unreadable statement and does not escape as an exception.
         throw ReportError("无法生成PDF计算书。");
       },
       Verdict::Unreadable, "无法按案例重绘PDF的页面（无法生成PDF计算书。）"},
      {"a writer of another program",
       [&](const ReportDocument&, const StatementMetadata&) {
         // Two things are changed: the first two characters of the producer's name, and the page
         // width from 595 to 594, so that the pages differ and the producer accounts for it. Both
         // replacements keep the length, because a PDF finds its objects by byte offset.
         std::string other = bytes;
         const std::size_t at = other.find("/Producer");
         EXPECT_NE(at, std::string::npos);
         other.replace(other.find('(', at) + 1, 2, "Zz");
         other.replace(other.find("/MediaBox [0 0 595"), 18, "/MediaBox [0 0 594");
         return other;
       },
       Verdict::Unreadable, "PDF由另一个PDF生成程序"},
      {"the file's own bytes",
       [&](const ReportDocument&, const StatementMetadata&) { return bytes; }, Verdict::Consistent,
       ""},
  };
  for (const Row& row : rows) {
    const VerifyReport report = VerifyStatement(contents, row.redraw);
    EXPECT_EQ(report.verdict, row.verdict) << row.name << ": " << report.reason;
    EXPECT_NE(report.reason.find(row.reason), std::string::npos)
        << row.name << ": " << report.reason;
    // The pages count as checked only where they were drawn and found alike; in the other rows the
    // report must not claim it.
    EXPECT_EQ(report.pagesChecked, row.verdict == Verdict::Consistent) << row.name;
  }
}

TEST_F(VerifyCommand, StatementsVerifyAndAnEditedDigitOfWsDoesNot) {
  for (const auto& [file, ws] : {std::pair{gas_, gasWs_}, std::pair{liquefied_, liquefiedWs_}}) {
    const CalcRun run = RunCalc({"verify", file});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string second = run.out.substr(run.out.find('\n') + 1);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "一致\n");
    EXPECT_EQ(second.rfind("校核的案例：", 0), 0u) << run.out;
    // The figure is searched with the text before and after it, so a longer number that merely
    // contains Ws does not match.
    EXPECT_NE(second.find("，安全泄放量Ws=" + ws + "kg/h，"), std::string::npos) << run.out;
  }
  // Python-docx, a reader nobody here wrote, still reads the statement with its case.
  const nlohmann::json read = test::ReadDocx(gas_.toStdString());
  EXPECT_EQ(read.at("paragraphs").at(12).at("text").get<std::string>(),
            "安全泄放量:Ws=2.83×10-3ρvd2=" + gasWs_ + "Kg/h");

  for (const auto& [file, ws] : {std::pair{gas_, gasWs_}, std::pair{liquefied_, liquefiedWs_}}) {
    std::string edited = ws;
    // The first digit goes up by one, and 9 becomes 1 and not 0, so that the number has no leading
    // zero. About 11505 becomes about 21505, still a plausible figure.
    edited[0] = edited[0] == '9' ? '1' : static_cast<char>(edited[0] + 1);
    const QString target = file + ".edited.docx";
    Fixture("edit-text", file, target,
            {QString::fromStdString(ws), QString::fromStdString(edited)});
    const CalcRun run = RunCalc({"verify", target});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("安全泄放量"), std::string::npos) << run.out;
    // Both numbers must be named: the edited one from the visible text, and the original, which
    // the recomputation still gives because the inputs in the case were left alone.
    EXPECT_NE(run.out.find("Ws：计算书中为" + edited + "，按输入计算为" + ws), std::string::npos)
        << run.out;
  }
}

// The verdict says what it was reached on: the window, the medium, Ws, A, dt and the valve of
// the case, as the case records them, after the verdict's first line and before any
// difference, in the plain output as in --json; an unreadable file has none.
TEST_F(VerifyCommand, TheVerdictSaysWhatWasChecked) {
  const CalcRun json = RunCalc({"verify", gas_, "--json"});
  const nlohmann::json checked = nlohmann::json::parse(json.out).at("checked");
  EXPECT_EQ(checked.at("window"), "gas");
  EXPECT_EQ(checked.at("medium"), "空气");
  EXPECT_EQ(checked.at("results").at("reliefRate").at("text"), gasWs_);
  EXPECT_EQ(checked.at("results").at("reliefRate").at("unit"), "kg/h");
  // A and dt are only required to be there. Their texts go into the expected line below, which
  // ties the line to the fields but leaves the figures themselves to other tests.
  for (const char* id : {"dischargeArea", "throatDiameter"}) {
    EXPECT_FALSE(checked.at("results").at(id).at("text").get<std::string>().empty()) << id;
  }
  EXPECT_TRUE(checked.at("valve").at("do").is_number());
  EXPECT_TRUE(checked.at("valve").at("dn").is_number());
  const std::string line = checked.at("line");
  const std::string valve =
      "推荐的安全阀：do=" + std::to_string(checked.at("valve").at("do").get<int>()) +
      "mm，DN=" + std::to_string(checked.at("valve").at("dn").get<int>()) + "mm";
  EXPECT_EQ(line, "校核的案例：气体窗口，介质：空气，安全泄放量Ws=" + gasWs_ +
                      "kg/h，最小排放面积A=" +
                      checked.at("results").at("dischargeArea").at("text").get<std::string>() +
                      "mm²，安全喉径dt=" +
                      checked.at("results").at("throatDiameter").at("text").get<std::string>() +
                      "mm，" + valve);
  // With a single file the verdict stands without the file's name; with several, the next test
  // expects the name before each one.
  EXPECT_EQ(RunCalc({"verify", gas_}).out, "一致\n" + line + "\n");

  // Inconsistent: the line of the case before the differences.
  std::string edited = gasWs_;
  edited[0] = edited[0] == '9' ? '1' : static_cast<char>(edited[0] + 1);
  const QString target = Path("checked-edited.docx");
  Fixture("edit-text", gas_, target,
          {QString::fromStdString(gasWs_), QString::fromStdString(edited)});
  const CalcRun run = RunCalc({"verify", target});
  // Empty parts are dropped because the output ends with a line break, which would otherwise give
  // an empty last line.
  const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3) << run.out;
  EXPECT_TRUE(lines[0].startsWith("不一致：")) << run.out;
  EXPECT_EQ(lines[1].toStdString(), line) << run.out;
  EXPECT_TRUE(lines[2].contains("计算书中为")) << run.out;
  const nlohmann::json inconsistent =
      nlohmann::json::parse(RunCalc({"verify", target, "--json"}).out);
  EXPECT_EQ(inconsistent.at("checked").at("line"), line);

  // Unreadable: nothing was checked.
  Fixture("python-docx", gas_, Path("checked-foreign.docx"));
  const CalcRun foreign = RunCalc({"verify", Path("checked-foreign.docx")});
  EXPECT_EQ(foreign.status, 2) << foreign.out;
  EXPECT_EQ(foreign.out.find("校核的案例"), std::string::npos) << foreign.out;
  const nlohmann::json none =
      nlohmann::json::parse(RunCalc({"verify", Path("checked-foreign.docx"), "--json"}).out);
  EXPECT_FALSE(none.contains("checked"));
}

TEST_F(VerifyCommand, SeveralFilesGiveOneVerdictEachAndTheWorstStatus) {
  Fixture("python-docx", gas_, Path("foreign.docx"));
  // Exit status 0 stands for consistent, 1 for inconsistent and 2 for unreadable, and a run over
  // several files returns the highest.
  const CalcRun both = RunCalc({"verify", gas_, liquefied_});
  EXPECT_EQ(both.status, 0);
  const QStringList verdicts = QString::fromStdString(both.out).split('\n', Qt::SkipEmptyParts);
  // Two lines a file: the verdict with the file's name, then the indented line of what was
  // checked.
  ASSERT_EQ(verdicts.size(), 4) << both.out;
  EXPECT_EQ(verdicts[0], gas_ + "：一致");
  EXPECT_TRUE(verdicts[1].startsWith("  校核的案例：气体窗口，")) << both.out;
  EXPECT_EQ(verdicts[2], liquefied_ + "：一致");
  EXPECT_TRUE(verdicts[3].startsWith("  校核的案例：液化气体窗口，")) << both.out;

  // The unreadable file stands in the middle on purpose: the one after it must still get its
  // verdict, and the status must be 2 although the last file is consistent.
  const CalcRun json = RunCalc({"verify", "--json", gas_, Path("foreign.docx"), liquefied_});
  EXPECT_EQ(json.status, 2);
  const QStringList lines = QString::fromStdString(json.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << json.out;
  // With --json the output is one object a line in the order of the arguments, so each line is
  // parsed on its own and the output as a whole is not one JSON document.
  const auto line = [&](int n) { return nlohmann::json::parse(lines[n].toStdString()); };
  EXPECT_EQ(line(0).at("verdict"), "consistent");
  EXPECT_EQ(line(0).at("window"), "gas");
  EXPECT_EQ(line(1).at("verdict"), "unreadable");
  EXPECT_EQ(line(1).at("exit"), 2);
  EXPECT_EQ(line(2).at("window"), "liquefied");

  Fixture("edit-text", gas_, Path("edited.docx"),
          {QString::fromStdString(gasWs_), QStringLiteral("1434.249")});
  // A consistent file beside an edited one: the status is 1 and the verdict of the edited file is
  // on the second line.
  const CalcRun mixed = RunCalc({"verify", "--json", gas_, Path("edited.docx")});
  EXPECT_EQ(mixed.status, 1);
  const nlohmann::json edited =
      nlohmann::json::parse(QString::fromStdString(mixed.out).split('\n')[1].toStdString());
  EXPECT_EQ(edited.at("causes"), nlohmann::json::array({"edited-text"}));
  EXPECT_EQ(edited.at("differences").at(0).at("paragraph"), 13);
  EXPECT_EQ(edited.at("differences").at(0).at("statement"), "1434.249");
  EXPECT_EQ(edited.at("differences").at(0).at("computed"), gasWs_);

  EXPECT_EQ(RunCalc({"verify"}).status, 2);                        // no file
  EXPECT_EQ(RunCalc({"verify", Path("missing.docx")}).status, 2);  // no such file
  EXPECT_EQ(RunCalc({"verify", dir_.path()}).status, 2);           // a folder
}

TEST_F(VerifyCommand, APdfStatementCarriesTheSameCaseAsAnEmbeddedFile) {
  const QString pdf = Path("gas.pdf");
  const CalcRun made =
      RunCalc({"gas", "--medium", "air", "--pressure", "1.6", "--temperature", "50",
               "--pipe-diameter", "100", "--velocity", "20", "--report", pdf});
  ASSERT_EQ(made.status, 0) << made.err;
  QProcess detach;
  // The case is taken out with pdfdetach, one of Poppler's tools, and not with the program's own
  // reader, so the test shows that the file is attached in the standard way. The tool has to be
  // installed: if it does not start, the next assertion fails.
  detach.start(QStringLiteral("pdfdetach"), {"-savefile", QString::fromLatin1(kCaseAttachmentName),
                                             "-o", Path("case.xml"), pdf});
  ASSERT_TRUE(detach.waitForFinished(60000));
  ASSERT_EQ(detach.exitCode(), 0) << detach.readAllStandardError().toStdString();
  QFile embedded(Path("case.xml"));
  ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
  const StatementCase fromPdf = ParseCaseXml(embedded.readAll().toStdString());
  const StatementFileContents docx = ReadStatementFile(gas_.toStdString());
  const StatementCase fromDocx = ParseCaseXml(*docx.caseXml);
  // The inputs are those SetUp gave for the Word statement, so the two cases must agree. They are
  // compared part by part, which lets a failure say which part differs.
  EXPECT_EQ(fromPdf.boxes, fromDocx.boxes);
  EXPECT_EQ(fromPdf.results, fromDocx.results);
  EXPECT_EQ(fromPdf.variables, fromDocx.variables);
  EXPECT_EQ(fromPdf.valve, fromDocx.valve);
  // One document, one visible text, whatever the format.
  EXPECT_EQ(fromPdf.visibleTextSha256, fromDocx.visibleTextSha256);
}

TEST_F(VerifyCommand, AStatementReSavedByLibreOfficeStillVerifies) {
  // Searches the PATH and returns an empty string when nothing is found, in which case the test is
  // skipped and not failed.
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed: re-saving not checked";
  QDir(dir_.path()).mkdir("resaved");
  QProcess process;
  // A profile of its own, so that a LibreOffice the user has open does not take the job.
  process.start(office, {"-env:UserInstallation=file://" + dir_.filePath("profile"), "--headless",
                         "--convert-to", "docx", "--outdir", Path("resaved"), gas_, liquefied_});
  ASSERT_TRUE(process.waitForFinished(300000));
  const QString gas = Path("resaved/gas.docx");
  const QString liquefied = Path("resaved/liquefied.docx");
  // The converted files keep their base names in the folder given with --outdir. They are looked
  // for here because a conversion can end without having written a file.
  ASSERT_TRUE(QFile::exists(gas) && QFile::exists(liquefied));
  // LibreOffice wrote it anew: the XML is its own, the text is the same.
  QFile original(gas_), resaved(gas);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly) && resaved.open(QIODevice::ReadOnly));
  // Shows that the file really was written anew. If LibreOffice had passed the same bytes on, the
  // verdict below would say nothing about re-saving.
  EXPECT_NE(original.readAll(), resaved.readAll());
  const CalcRun run = RunCalc({"verify", gas, liquefied});
  EXPECT_EQ(run.status, 0) << run.out;
}

#if defined(__unix__)
// Runs valdoria-calc verify FILE, returning its exit status and its peak resident memory.
std::pair<int, long> VerifyWithPeakMemory(const QString& file) {
  // The arrays own the text that argv points into, so they must live until posix_spawn has
  // returned; a temporary in the argv line would leave dangling pointers.
  const QByteArray calc = QByteArrayLiteral(VALDORIA_CALC);
  const QByteArray path = file.toLocal8Bit();
  char verify[] = "verify";
  char* argv[] = {const_cast<char*>(calc.constData()), verify, const_cast<char*>(path.constData()),
                  nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 of the child goes to /dev/null: the verdict is not wanted here, and without a
  // pipe there is no output that has to be read before the child can finish.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, calc.constData(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number and not -1, so anything but zero is a failure and there is
  // no child to wait for.
  if (spawned != 0) return {-1, 0};
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, whereas getrusage would give the largest of all
  // children so far. A child ended by a signal gives status -1 and memory 0, which passes a memory
  // bound, so the caller has to check the status as well.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return {-1, 0};
  return {WEXITSTATUS(status), usage.ru_maxrss};  // kilobytes
}
#endif

TEST_F(VerifyCommand, HostileFilesAreRefusedWithBoundedMemory) {
  struct Row {
    const char* kind;
    QStringList args;
    const char* says;
  };
  // Each kind is built from the good gas statement and must be refused for its own reason, so a
  // file that fails for some other cause does not pass the row.
  const std::vector<Row> rows = {
      {"python-docx", {}, "不是Valdoria计算书"},
      {"bomb", {"256"}, "解压后超过"},
      {"lying-size", {"256"}, "解压后超过"},
      {"declared-1g", {}, "解压后超过"},
      {"doctype", {}, "DOCTYPE"},
      {"case-entity", {}, "DOCTYPE"},
      {"dotdot", {}, "不安全的路径“../../evil.xml”"},
      {"absolute", {}, "不安全的路径“/tmp/evil.xml”"},
      {"many-entries", {"3000"}, "条目过多"},
      {"newer-format", {}, "第9版格式"},
  };
  for (const Row& row : rows) {
    const QString target = Path(row.kind) + ".docx";
    Fixture(row.kind, gas_, target, row.args);
    const CalcRun run = RunCalc({"verify", target});
    EXPECT_EQ(run.status, 2) << row.kind << ": " << run.out;
    EXPECT_NE(run.out.find(row.says), std::string::npos) << row.kind << ": " << run.out;
#if defined(__unix__)
    // The file is verified a second time because RunCalc does not report memory. The bound of
    // 160·1024 kilobytes is 160 MiB, less than the 256 MiB the bombs unpack to, so a reader that
    // held the unpacked data whole would exceed it.
    const auto [status, peakKb] = VerifyWithPeakMemory(target);
    EXPECT_EQ(status, 2) << row.kind;
    // The bombs unpack to 256 MiB and claim up to 1 GiB; reading stops at 8 MiB. The bound
    // leaves room for the sanitizers' own memory.
    EXPECT_LT(peakKb, 160 * 1024) << row.kind;
#endif
  }
  QFile garbage(Path("garbage.docx"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  // The first four bytes are the signature of a zip entry and the rest is plain text, so a look at
  // the start of the file is not enough to refuse it.
  garbage.write("PK\x03\x04 this is not a zip archive");
  // Closing writes the buffered bytes out; the verifier is another process and would otherwise
  // find the file empty.
  garbage.close();
  const CalcRun run = RunCalc({"verify", Path("garbage.docx")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("zip"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace valdoria::cli
