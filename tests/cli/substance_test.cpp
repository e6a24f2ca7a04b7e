// valdoria-calc with the media library: --substance fills what the options leave blank (an
// option given wins), names that are unknown or shared are usage errors naming the
// candidates, the batch takes the same key, and `media` lists the library.
#include <gtest/gtest.h>

#include <QStringList>
#include <nlohmann/json.hpp>
#include <string>

#include "run_calc.h"

namespace valdoria {
namespace {

// Runs valdoria-calc through RunCalc and checks exit status, JSON or text output and error text
// when a medium is picked from the library. A successful run is parsed as JSON, where "substance"
// reports what the library supplied and "variables" the values in effect. Usage errors must end
// with status 2 and explain themselves on the error stream. The argument list here is the shared
// methane case, which leaves out the medium and the molar mass so that the library has to supply
// them.
const QStringList kMethane = {"gas", "--substance",   "甲烷", "--pressure",
                              "1.6", "--temperature", "40",   "--pipe-diameter",
                              "100", "--velocity",    "15",   "--json"};

TEST(SubstanceOption, FillsTheBlankBoxesAndAnOptionGivenWins) {
  const CalcRun picked = RunCalc(kMethane);
  // Fatal on purpose: after a failed run there may be no JSON, and parsing empty text throws,
  // hiding the error text printed here.
  ASSERT_EQ(picked.status, 0) << picked.err;
  const nlohmann::json out = nlohmann::json::parse(picked.out);
  EXPECT_EQ(out["substance"]["key"], "methane");
  EXPECT_EQ(out["substance"]["filled"]["Text10"], "16.043");
  EXPECT_EQ(out["substance"]["filled"]["Text12"], "0.716");  // 16.043/22.414
  EXPECT_EQ(out["variables"]["Xz"], "2");                    // the other gas, implied
  EXPECT_EQ(out["variables"]["m"], "16.043");

  // Appends to a copy, so the shared list stays as it is and the two runs differ in the molar mass
  // alone.
  const CalcRun typed = RunCalc(QStringList(kMethane) << "--molar-mass"
                                                      << "16.5");
  ASSERT_EQ(typed.status, 0) << typed.err;
  const nlohmann::json over = nlohmann::json::parse(typed.out);
  EXPECT_EQ(over["variables"]["m"], "16.5");
  // "filled" lists only what the library supplied, so the typed box drops out while its neighbour
  // Text11 keeps the value of the first run.
  EXPECT_FALSE(over["substance"]["filled"].contains("Text10"));
  EXPECT_EQ(over["substance"]["filled"]["Text11"], out["substance"]["filled"]["Text11"]);
  // 16.5 is 2.8 % from methane's 16.043: the library's note says so.
  bool noted = false;
  for (const auto& note : over["notes"]) noted = noted || note["code"] == "substance-molar-mass";
  EXPECT_TRUE(noted) << typed.out;

  // Without --substance the JSON is as before.
  const CalcRun plain = RunCalc({"gas", "--medium", "air", "--pressure", "1", "--json"});
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("substance"));
}

// Carbon dioxide at 6 MPa, 50 ℃ from the library: Z 0.680 at Pd 6.7 MPa, and the density the
// real gas's, 273·1.963·67/323/0.680 = 163.473 kg/m³ (the ideal gas's 111.2 gave A 253.3 mm²
// and do20); Ws = 50²·2.83×10⁻³·163.473·16.5 = 19083.4 kg/h, A 372.4 mm², do25.
TEST(SubstanceOption, ADenseGasFromTheLibraryIsSizedAtItsRealDensity) {
  const CalcRun run =
      RunCalc({"gas", "--medium", "other", "--substance", "二氧化碳", "--pressure", "6",
               "--temperature", "50", "--pipe-diameter", "50", "--velocity", "16.5", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json out = nlohmann::json::parse(run.out);
  EXPECT_EQ(out["variables"]["z"], "0.680");
  EXPECT_EQ(out["variables"]["ρ"], "163.473");
  EXPECT_EQ(out["Ws"], "19083.429");
  EXPECT_EQ(out["A"], "372.443");
  EXPECT_EQ(out["valve"]["do"], 25);
  EXPECT_TRUE(out["notes"].empty()) << run.out;
}

// With --set-pressure the pick fills at Pd = 1.1ps + 0.1, as the calculation takes it: carbon
// dioxide at P 6, ps 3, 40 ℃ has Z 0.838 at 3.4 MPa (0.617 at the 6.7 MPa of P).
TEST(SubstanceOption, FillsAtThePdOfTheSetPressure) {
  const QStringList args = {"gas", "--substance",     "CO2", "--pressure", "6",    "--temperature",
                            "40",  "--pipe-diameter", "50",  "--velocity", "16.5", "--json"};
  const CalcRun atP = RunCalc(args);
  const CalcRun atPs = RunCalc(QStringList(args) << "--set-pressure"
                                                 << "3");
  ASSERT_EQ(atP.status, 0) << atP.err;
  ASSERT_EQ(atPs.status, 0) << atPs.err;
  EXPECT_EQ(nlohmann::json::parse(atP.out)["variables"]["z"], "0.617");
  const nlohmann::json out = nlohmann::json::parse(atPs.out);
  EXPECT_EQ(out["variables"]["z"], "0.838");
  EXPECT_EQ(out["variables"]["pd"], "3.400");
  EXPECT_EQ(out["substance"]["filled"]["Text9"], "0.838");
}

// A set pressure the calculation refuses stops it naming ps, with or without a pick: the pick
// does not ask for a ps that was given.
TEST(SubstanceOption, ASetPressureThatIsNoPressureStopsTheCalculation) {
  const struct {
    const char* ps;
    const char* says;
  } rows[] = {
      {"-2", "计算失败：整定压力ps必须大于0（超出允许的范围）。"},
      {"－２", "计算失败：整定压力ps必须大于0（超出允许的范围）。"},
      {"0", "计算失败：整定压力ps必须大于0（超出允许的范围）。"},
  };
  for (const auto& row : rows) {
    for (const bool pick : {false, true}) {
      QStringList args = {"gas",
                          "--medium",
                          "other",
                          "--pressure",
                          "2",
                          "--temperature",
                          "60",
                          "--pipe-diameter",
                          "50",
                          "--velocity",
                          "15",
                          "--molar-mass",
                          "17",
                          "--standard-density",
                          "0.76",
                          "--set-pressure",
                          QString::fromUtf8(row.ps)};
      if (pick)
        args << "--substance"
             << "ammonia";
      const CalcRun run = RunCalc(args);
      EXPECT_EQ(run.status, 1) << row.ps << (pick ? " with a pick" : "") << ": " << run.err;
      EXPECT_NE(run.err.find(row.says), std::string::npos) << row.ps << ": " << run.err;
    }
  }
}

// One answer for one case: a blank steam density is filled from IAPWS-IF97 as the window fills
// it, ρ″(1.2 MPa) = 6.1 kg/m³; Ws = 100²·2.83×10⁻³·6.1…·30, A = Ws/(5.25·0.65·1.2).
TEST(SteamOption, ABlankDensityIsFilledAsTheWindowFillsIt) {
  const CalcRun run = RunCalc({"gas", "--medium", "steam", "--pressure", "1.0", "--pipe-diameter",
                               "100", "--velocity", "30", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json out = nlohmann::json::parse(run.out);
  EXPECT_EQ(out["A"], "1270.079");
  EXPECT_EQ(out["valve"]["do"], 50);
  EXPECT_EQ(out["variables"]["ρ"], "6.126");
  EXPECT_TRUE(out["notes"].empty()) << run.out;
}

TEST(SubstanceOption, UnusableNamesAreUsageErrors) {
  // Each "says" is a fragment searched for in the error text, so the wording around it may change.
  // The shared formula row expects both candidates, in this order.
  const struct {
    const char* name;
    QStringList args;
    const char* says;
  } rows[] = {
      {"unknown",
       {"gas", "--substance", "xenonium", "--pressure", "1", "--temperature", "20"},
       "is not in the media library"},
      {"shared formula",
       {"gas", "--substance", "C4H10", "--pressure", "1", "--temperature", "20"},
       "正丁烷 (n-butane), 异丁烷 (isobutane)"},
      {"P missing", {"gas", "--substance", "methane", "--temperature", "20"}, "请先填写设计压力P"},
      {"not the other gas",
       {"gas", "--medium", "air", "--substance", "methane", "--pressure", "1", "--temperature",
        "20"},
       "is for the other gas only"},
      {"liquefied, P missing",
       {"liquefied", "--vessel", "spherical", "--insulation", "none", "--substance", "propane"},
       "请先填写设计压力P"},
  };
  for (const auto& row : rows) {
    const CalcRun run = RunCalc(row.args);
    EXPECT_EQ(run.status, 2) << row.name;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.name << ": " << run.err;
    // A refused command must not leave partial results for a program reading standard output.
    EXPECT_TRUE(run.out.empty()) << row.name;
  }
}

// The options are taken as a window's boxes take typed text before the pick reads them:
// full-width digits and invisible format characters give what the ASCII text gives, in the
// boxes the pick reads (P, t), in the medium's name, and in the batch alike.
TEST(SubstanceOption, TypedTextIsNormalisedBeforeThePick) {
  const CalcRun plain = RunCalc(kMethane);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const struct {
    const char* what;
    const char* option;
    const char* text;
  } rows[] = {
      {"full-width pressure", "--pressure", "１．６"},
      {"full-width temperature", "--temperature", "４０"},
      {"ideographic full stop", "--pressure", "1。6"},
      {"zero-width space after the name", "--substance", "甲烷\u200B"},
      {"byte order mark before the name", "--substance", "\uFEFFmethane"},
      {"full-width digits of a formula", "--substance", "CH４"},
  };
  for (const auto& row : rows) {
    QStringList args = kMethane;
    args[args.indexOf(QString::fromLatin1(row.option)) + 1] = QString::fromUtf8(row.text);
    const CalcRun run = RunCalc(args);
    EXPECT_EQ(run.status, 0) << row.what << ": " << run.err;
    EXPECT_EQ(run.out, plain.out) << row.what;
    nlohmann::json line = nlohmann::json::parse(plain.out);
    std::string batch = R"({"window":"gas")";
    for (qsizetype n = 1; n + 1 < args.size(); n += 2) {
      batch += ",\"" + args[n].mid(2).toStdString() + "\":\"" + args[n + 1].toStdString() + "\"";
    }
    const CalcRun batched = RunCalc({"batch"}, CalcOptions().Input(batch + "}\n"));
    ASSERT_EQ(batched.status, 0) << row.what << ": " << batched.out;
    line["line"] = 1;
    EXPECT_EQ(nlohmann::json::parse(batched.lines().at(0)), line) << row.what;
  }
}

TEST(SubstanceOption, TheBatchTakesTheSameKey) {
  const CalcRun run = RunCalc(
      {"batch"},
      CalcOptions().Input(
          R"({"window":"liquefied","vessel":"spherical","insulation":"none","substance":"丙烷",)"
          R"("pressure":"1.8","temperature":"50","length":"10","outer-diameter":"10",)"
          R"("environment-factor":"1"})"
          "\n"));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The input is a single line, so its answer is the first one. The Chinese name given there must
  // resolve to the library key.
  const nlohmann::json line = nlohmann::json::parse(run.lines().at(0));
  EXPECT_EQ(line["substance"]["key"], "propane");
  EXPECT_EQ(line["variables"]["m"], "44.096");
}

// A pick that cannot fill a box the calculation needs, and no option giving it, stops with the
// pick's own sentence — what the window says on the pick — as the reason: on standard error,
// as {"error": …} with --json, and in a batch line, with status 1.
TEST(SubstanceOption, APickThatLeavesABoxBlankStopsWithItsOwnSentence) {
  const char* const kLiquidPropane =
      "丙烷在泄放状态（Pd=1.860MPa，t=40℃）下为液体，没有可泄放的气体：压缩系数Z未填入，"
      "请核对工况后自行输入。";
  const struct {
    const char* name;
    QStringList args;
    std::string says;  // the stop's reason; empty: the calculation finishes
  } rows[] = {
      {"propane liquid at the relief state",
       {"gas", "--medium", "other", "--substance", "丙烷", "--pressure", "1.6", "--temperature",
        "40", "--pipe-diameter", "80", "--velocity", "15"},
       kLiquidPropane},
      {"Z given as an option",
       {"gas", "--medium", "other", "--substance", "丙烷", "--pressure", "1.6", "--temperature",
        "40", "--pipe-diameter", "80", "--velocity", "15", "--compressibility", "0.8"},
       ""},
      {"liquefied above the critical pressure",
       {"liquefied", "--vessel", "spherical", "--insulation", "none", "--substance", "丙烷",
        "--pressure", "4", "--temperature", "50", "--outer-diameter", "3", "--environment-factor",
        "1"},
       "泄放压力Pd=4.500MPa不低于丙烷的临界压力Pc=4.248MPa，不存在饱和状态和汽化潜热：只填入了M和"
       "k，压缩系数Z和汽化潜热q请核对后自行输入。"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CalcRun plain = RunCalc(row.args);
    const CalcRun json = RunCalc(QStringList(row.args) << "--json");
    if (row.says.empty()) {
      EXPECT_EQ(plain.status, 0) << plain.err;
      continue;
    }
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, row.says + "\n");
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json({{"error", row.says}}));
  }
  // The batch line of the first says the same.
  const CalcRun batch = RunCalc(
      {"batch"},
      CalcOptions().Input(R"({"window":"gas","medium":"other","substance":"丙烷","pressure":"1.6",)"
                          R"("temperature":"40","pipe-diameter":"80","velocity":"15"})"
                          "\n"));
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(nlohmann::json::parse(batch.lines().at(0)),
            nlohmann::json({{"line", 1}, {"error", kLiquidPropane}}));
}

TEST(MediaCommand, ListsEveryMediumWithItsFiguresAndSources) {
  const CalcRun run = RunCalc({"media"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& out = run.out;
  // The tabs on both sides make this match whole columns: 44.0961 would fail.
  EXPECT_NE(out.find("propane\t丙烷\tC3H8\tPropane\t44.096\t"), std::string::npos) << out;
  EXPECT_NE(out.find("\tyes\t"), std::string::npos);
  EXPECT_NE(out.find("\nsources:\n"), std::string::npos);
  EXPECT_NE(out.find("Lee-Kesler"), std::string::npos);
  // One line a medium between the header and the sources.
  const std::size_t table = out.find("\n\nsources:");
  // The search stops at the newline ending the last medium, which is not counted, while the
  // header's is. A header and two media would give 2, so 25 means 25 media.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < table; ++i) lines += out[i] == '\n';
  EXPECT_EQ(lines, 25u);
  EXPECT_EQ(RunCalc({"media", "extra"}).status, 2);
}

}  // namespace
}  // namespace valdoria
