// valdoria-calc's review notes, run as the executable: "notes" in every --json object and batch
// line (empty for an ordinary case), a line "校核提示：…" per note in the plain output, and the
// red section at the end of a statement that has notes.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "read_docx.h"
#include "run_calc.h"

namespace valdoria {
namespace {

using Json = nlohmann::json;

const QStringList kAir = {"gas", "--medium",        "air", "--pressure", "1.0", "--temperature",
                          "20",  "--pipe-diameter", "50",  "--velocity", "15"};

QStringList With(QStringList args, const QString& option, const QString& text) {
  const qsizetype at = args.indexOf(option);
  if (at < 0) {
    args << option << text;
  } else {
    args[at + 1] = text;
  }
  return args;
}

Json JsonOf(const QStringList& args) {
  const CalcRun run = RunCalc(QStringList(args) << "--json");
  EXPECT_EQ(run.status, 0) << run.err;
  return Json::parse(run.out);
}

bool AnyNote(const Json& object, const std::string& input, const std::string& piece) {
  for (const Json& note : object.at("notes")) {
    if (note.at("input") == input &&
        note.at("text").get<std::string>().find(piece) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(CliNotes, JsonCarriesTheNotesOfTheCase) {
  EXPECT_EQ(JsonOf(kAir).at("notes"), Json::array());

  const Json blank = JsonOf(With(kAir, "--velocity", ""));
  EXPECT_EQ(blank.at("Ws"), "0.000");
  ASSERT_EQ(blank.at("notes").size(), 1u);
  EXPECT_EQ(blank.at("notes")[0].at("code"), "zero-input");
  EXPECT_TRUE(AnyNote(blank, "进口管流速v", "进口管流速v为空")) << blank.dump();

  const Json comma = JsonOf(With(kAir, "--pressure", "1,6"));
  EXPECT_TRUE(AnyNote(comma, "设计压力P", "“1,6”")) << comma.dump();

  const Json steam = JsonOf({"gas", "--medium", "steam", "--pressure", "12", "--pipe-diameter",
                             "50", "--velocity", "15", "--steam-density", "1.2"});
  EXPECT_TRUE(AnyNote(steam, "饱和水蒸气密度ρ", "ρ″=80.8kg/m³")) << steam.dump();

  const Json liquefied = JsonOf({"liquefied",  "--vessel",
                                 "elliptical", "--insulation",
                                 "none",       "--pressure",
                                 "1.6",        "--temperature",
                                 "50",         "--length",
                                 "10",         "--outer-diameter",
                                 "2",          "--molar-mass",
                                 "44",         "--adiabatic-exponent",
                                 "1.13",       "--compressibility",
                                 "0.9",        "--latent-heat",
                                 "350",        "--environment-factor",
                                 "0.04"});
  EXPECT_TRUE(AnyNote(liquefied, "系数F", "“0.04”")) << liquefied.dump();
}

TEST(CliNotes, PlainOutputPrintsEachNoteAfterTheResults) {
  const CalcRun ordinary = RunCalc(kAir);
  EXPECT_EQ(ordinary.out.find("校核提示"), std::string::npos);
  const CalcRun run = RunCalc(With(With(kAir, "--velocity", ""), "--pressure", "1,6"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t results = run.out.find("安全喉径dt = ");
  const std::size_t first = run.out.find("\n校核提示：设计压力P中输入的“1,6”");
  const std::size_t second = run.out.find("\n校核提示：进口管流速v为空");
  ASSERT_NE(first, std::string::npos) << run.out;
  ASSERT_NE(second, std::string::npos) << run.out;
  EXPECT_LT(results, first);
  EXPECT_LT(first, second);
}

TEST(CliNotes, EveryBatchLineCarriesItsNotes) {
  const CalcRun run = RunCalc(
      {"batch"}, CalcOptions().Input(
                     "{\"window\":\"gas\",\"medium\":\"air\",\"pressure\":\"1.0\",\"temperature\":"
                     "\"20\",\"pipe-diameter\":\"50\",\"velocity\":\"15\"}\n"
                     "{\"window\":\"gas\",\"medium\":\"air\",\"pressure\":\"1,6\",\"temperature\":"
                     "\"20\",\"pipe-diameter\":\"50\",\"velocity\":\"15\"}\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Json> lines;
  for (const QString& line : QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts)) {
    lines.push_back(Json::parse(line.toStdString()));
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("notes"), Json::array());
  EXPECT_TRUE(AnyNote(lines[1], "设计压力P", "“1,6”"));
}

// Careless inputs through valdoria-calc get what the window gives them: the note or the
// message, and full-width digits and invisible characters read as the window's boxes keep them.
TEST(CliNotes, CarelessInputsGetTheWindowsNoteOrMessage) {
  const QStringList propane = {"liquefied",  "--vessel",
                               "elliptical", "--insulation",
                               "none",       "--pressure",
                               "1.77",       "--temperature",
                               "50",         "--length",
                               "10",         "--outer-diameter",
                               "2.4",        "--molar-mass",
                               "44.1",       "--adiabatic-exponent",
                               "1.13",       "--compressibility",
                               "0.85",       "--latent-heat",
                               "300",        "--environment-factor",
                               "1"};
  const Json meant = JsonOf(propane);
  ASSERT_EQ(meant.at("notes"), Json::array()) << meant.dump();

  // P typed in bar.
  const Json bar = JsonOf(With(propane, "--pressure", "17.7"));
  ASSERT_EQ(bar.at("notes").size(), 1u) << bar.dump();
  EXPECT_EQ(bar.at("notes")[0].at("code"), "pressure-range");
  EXPECT_TRUE(AnyNote(bar, "设计压力P", "若输入的是bar，应为1.77MPa")) << bar.dump();

  // P left blank: the message that names the box, status 1.
  for (const QStringList& args : {With(kAir, "--pressure", ""), With(propane, "--pressure", "")}) {
    const CalcRun blank = RunCalc(QStringList(args) << "--json");
    EXPECT_EQ(blank.status, 1);
    EXPECT_EQ(
        Json::parse(blank.out),
        Json({{"error", "计算失败：设计压力P为空（按0计算），计算无法进行：请填写设计压力P。"}}));
  }

  // Full-width digits, and a zero-width space pasted into a number: the results of the number
  // as the box shows it, and no note.
  const Json air = JsonOf(kAir);
  const Json wide = JsonOf(With(With(kAir, "--pressure", "１．０"), "--velocity", "1\u200B5"));
  EXPECT_EQ(wide, air);
  const Json wideLiquefied = JsonOf(With(propane, "--pressure", "１．７７"));
  EXPECT_EQ(wideLiquefied, meant);

  // The same through a batch line.
  const CalcRun batch = RunCalc(
      {"batch"}, CalcOptions().Input("{\"window\":\"gas\",\"medium\":\"air\",\"pressure\":"
                                     "\"１．０\",\"temperature\":\"２０\",\"pipe-diameter\":"
                                     "\"50\",\"velocity\":\"15\"}\n"));
  ASSERT_EQ(batch.status, 0) << batch.err;
  Json line = Json::parse(batch.out);
  line.erase("line");
  EXPECT_EQ(line, air);
}

TEST(CliNotes, AStatementWithNotesEndsWithTheRedSection) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = QDir(folder.path()).filePath("notes.docx");
  const CalcRun run = RunCalc(With(kAir, "--velocity", "") << "--report" << path);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json read = test::ReadDocx(path.toStdString());
  const Json& paragraphs = read.at("paragraphs");
  ASSERT_GE(paragraphs.size(), 3u);
  const std::size_t n = paragraphs.size();
  EXPECT_EQ(paragraphs[n - 3].at("text"), "三、校核提示：");
  EXPECT_EQ(
      paragraphs[n - 2].at("text"),
      "进口管流速v为空，按0计算，使安全泄放量Ws为0.000，最小排放面积A与喉径dt也随之为0：请填写"
      "进口管流速v。");
  EXPECT_EQ(paragraphs[n - 1].at("text"), "");
  for (const Json& run : paragraphs[n - 2].at("runs")) EXPECT_EQ(run.at("color"), "FF0000");
  for (const Json& run : paragraphs[n - 3].at("runs")) EXPECT_NE(run.at("color"), "FF0000");
}

}  // namespace
}  // namespace valdoria
