#include "statements/liquid_statement.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/statement_store.h"
#include "read_docx.h"

namespace valdoria {
namespace {

LiquidInputs Inputs(std::string ps, std::string Pb, std::string ρ, std::string μ) {
  LiquidInputs in;
  in.setPressure = std::move(ps);
  in.backPressure = std::move(Pb);
  in.density = std::move(ρ);
  in.viscosity = std::move(μ);
  return in;
}

// A water-filled heat exchanger, its cold side blocked in while 500 kW go on heating it.
LiquidInputs Exchanger() {
  LiquidInputs in = Inputs("1.0", "0", "983", "0.467");
  in.source = LiquidReliefSource::ThermalExpansion;
  in.expansionCoefficient = "5.2e-4";
  in.heatInput = "500000";
  in.relativeDensity = "0.983";
  in.specificHeat = "4185";
  return in;
}

LiquidInputs OilByMass() {
  LiquidInputs in = Inputs("", "0.05", "900", "300");
  in.designPressure = " 1.0";
  in.dischargeCoefficient = "0.70";
  in.overpressure = LiquidOverpressure::TwentyFive;
  in.source = LiquidReliefSource::MassFlow;
  in.massFlow = "1350000";
  return in;
}

LiquidInputs TwoValves() {
  LiquidInputs in = Inputs("1.0", "0", "998", "1");
  in.designPressure = "1.1";
  in.overpressure = LiquidOverpressure::Twenty;
  in.volumeFlow = "2000";
  return in;
}

std::vector<std::string> Texts(const std::vector<Sentence>& body) {
  std::vector<std::string> texts;
  for (const Sentence& sentence : body) texts.push_back(sentence.text());
  return texts;
}

const std::string kRe = "的喉部面积0.785do2上计算，Q以L/min计，G=ρ/1000）";
const std::string kEarlierKv = "黏度修正系数：Kv=1/(0.9935+2.878/Re0.5+342.75/Re1.5)=";

// The body of each relief source, every paragraph: the inputs as typed (the number read), the
// formulas with their values.
TEST(LiquidStatement, TheBodyOfEachSource) {
  const struct {
    const char* name;
    LiquidInputs in;
    std::vector<std::string> body;
  } cases[] = {
      {"thermal expansion",
       Exchanger(),
       {"一、参数数据：",
        "整定压力：ps=1MPa",
        "允许超压：10%",
        "背压：Pb=0MPa（附加背压与排放背压之和）",
        "液体密度：ρ=983kg/m3",
        "液体动力黏度：μ=0.467mPa·s",
        "额定排量系数：K=0.62（安全阀无液体额定排量系数时取值）",
        "泄放量：封闭液体受热膨胀",
        "体积膨胀系数：αv=0.00052℃-1",
        "传热量：φ=500000W",
        "相对密度：d=0.983",
        "比热容：c=4185J/(kg·K)",
        "二、计算数据：",
        "泄放压差：Δp=1.10ps-Pb=1.100MPa",
        "受热膨胀泄放量：q=αvφ/(1000dc)=63.201×10-6m3/s",
        "体积流量：Q=3600q=0.228m3/h",
        "安全泄放量：W=Qρ=223.656kg/h",
        "未经黏度修正的排放面积：A0=W/[5.1K(ρΔp)1/2]=2.151mm2",
        "雷诺数：Re=18800QG/(μA1/2)=8468.5（在喉径do=20mm的标准安全阀" + kRe,
        kEarlierKv + "0.975",
        "最小排放面积：A=A0/Kv=2.205mm2",
        "安全的喉径：dt=（A/0.785）1/2=1.676mm",
        "参考选用安全阀的喉径do=20mm",
        "参考选用的安全阀的公称直径：DN=32mm"}},
      {"known mass flow, ps from P, stated K, 25 %",
       OilByMass(),
       {"一、参数数据：", "设计压力：P=1MPa", "整定压力：ps=P=1MPa",
        "允许超压：25%（安全阀未经液体排量认证）", "背压：Pb=0.05MPa（附加背压与排放背压之和）",
        "液体密度：ρ=900kg/m3", "液体动力黏度：μ=300mPa·s",
        "额定排量系数：K=0.7（按安全阀制造厂提供的额定排量系数）",
        "泄放量：已知质量流量W=1350000kg/h", "二、计算数据：", "泄放压差：Δp=1.25ps-Pb=1.200MPa",
        "体积流量：Q=W/ρ=1500.000m3/h", "未经黏度修正的排放面积：A0=W/[5.1K(ρΔp)1/2]=11506.776mm2",
        "雷诺数：Re=18800QG/(μA1/2)=12731.3（在喉径do=125mm的标准安全阀" + kRe,
        kEarlierKv + "0.981", "最小排放面积：A=A0/Kv=11728.227mm2",
        "安全的喉径：dt=（A/0.785）1/2=122.231mm", "参考选用安全阀的喉径do=125mm",
        "参考选用的安全阀的公称直径：DN=200mm"}},
      {"known volume flow, two valves, 20 %",
       TwoValves(),
       {"一、参数数据：", "设计压力：P=1.1MPa", "整定压力：ps=1MPa", "允许超压：20%（火灾工况）",
        "背压：Pb=0MPa（附加背压与排放背压之和）", "液体密度：ρ=998kg/m3", "液体动力黏度：μ=1mPa·s",
        "额定排量系数：K=0.62（安全阀无液体额定排量系数时取值）", "泄放量：已知体积流量Q=2000m3/h",
        "二、计算数据：", "泄放压差：Δp=1.20ps-Pb=1.200MPa", "安全泄放量：W=Qρ=1996000.000kg/h",
        "未经黏度修正的排放面积：A0=W/[5.1K(ρΔp)1/2]=18240.754mm2",
        "雷诺数：Re=18800QG/(μA1/2)=2823529.3（在2个喉径do=125mm的标准安全阀中的每一个（各通过"
        "Q/2）" +
            kRe,
        "黏度修正系数：Kv=(1+170/Re)-0.5=1.000", "最小排放面积：A=A0/Kv=18241.303mm2",
        "安全的喉径：dt=（A/0.785）1/2=152.438mm",
        "安全阀的喉径do超出标准范围，请核对输入的参数是否正确",
        "若参数无误，需设置2个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(LiquidStatementBody(c.in, CalculateLiquidRelief(c.in))), c.body) << c.name;
  }
}

struct Read {
  nlohmann::json docx;
  std::vector<std::string> messages;
};

Read WriteAndRead(const LiquidInputs& in, const std::string& name) {
  QTemporaryDir folder;
  EXPECT_TRUE(folder.isValid());
  const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
  CollectedMessages messages;
  StatementFile file(path);
  ReportWriter w(messages, &file, kLiquidStatementTitle);
  WriteLiquidStatement(in, CalculateLiquidRelief(in), w);
  return {test::ReadDocx(path), messages.shown};
}

std::string Raised(const nlohmann::json& paragraph) {
  std::string raised;
  for (const auto& run : paragraph["runs"]) {
    if (run["superscript"] == true) raised += run["text"].get<std::string>() + "|";
  }
  return raised;
}

// The saved file, read by python-docx: the title block, the body as the sentence table has it,
// the raised exponents and units, the header and the title.
TEST(LiquidStatement, SavedFileReadsBack) {
  const LiquidInputs in = Exchanger();
  const Read read = WriteAndRead(in, "exchanger.docx");
  EXPECT_TRUE(read.messages.empty());
  ASSERT_TRUE(read.docx.contains("paragraphs"));
  const auto& paragraphs = read.docx["paragraphs"];
  const std::vector<std::string> body = Texts(LiquidStatementBody(in, CalculateLiquidRelief(in)));
  ASSERT_EQ(paragraphs.size(), body.size() + 3);  // the title block, the body, the empty last
  EXPECT_EQ(paragraphs[0]["text"], "Valdoria说明书");
  EXPECT_EQ(paragraphs[1]["text"], "《GB150附录B》");
  for (std::size_t n = 0; n < body.size(); ++n) EXPECT_EQ(paragraphs[n + 2]["text"], body[n]);
  // Paragraph 3 (index 2) is 一、参数数据; the density is 7, αv 11, q 17, A0 20, Re 21, Kv 22.
  EXPECT_EQ(Raised(paragraphs[6]), "3|");
  EXPECT_EQ(Raised(paragraphs[10]), "-1|");
  EXPECT_EQ(Raised(paragraphs[16]), "-6|3|");
  EXPECT_EQ(Raised(paragraphs[19]), "1/2|2|");
  EXPECT_EQ(Raised(paragraphs[20]), "1/2|2|");
  EXPECT_EQ(Raised(paragraphs[21]), "0.5|1.5|");
  EXPECT_EQ(Raised(paragraphs[3]), "");
  EXPECT_EQ(read.docx["header"]["paragraphs"][0]["text"], "ValdoriaV2.0");
  EXPECT_EQ(read.docx["core"]["title"], kLiquidStatementTitle);
}

// Above the largest throat the out-of-range line is red, as in the other statements, and the
// count line follows it.
TEST(LiquidStatement, SeveralValvesReadBackRed) {
  const Read read = WriteAndRead(TwoValves(), "two.docx");
  EXPECT_TRUE(read.messages.empty());
  const auto& paragraphs = read.docx["paragraphs"];
  ASSERT_GE(paragraphs.size(), 3u);
  const auto& outOfRange = paragraphs[paragraphs.size() - 3];
  EXPECT_EQ(outOfRange["text"], "安全阀的喉径do超出标准范围，请核对输入的参数是否正确");
  for (const auto& run : outOfRange["runs"]) EXPECT_EQ(run["color"], "FF0000");
  const auto& count = paragraphs[paragraphs.size() - 2];
  EXPECT_EQ(count["text"], "若参数无误，需设置2个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A");
  for (const auto& run : count["runs"]) EXPECT_NE(run["color"], "FF0000");
}

}  // namespace
}  // namespace valdoria
