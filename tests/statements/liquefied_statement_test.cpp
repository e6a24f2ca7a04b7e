#include "statements/liquefied_statement.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/relief/fire_exposure.h"

namespace valdoria {
namespace {

// A position meaning the last visible character of its paragraph.
constexpr int kLast = -1;

// The sentences that do not depend on any value.
const std::string kParameters = "一、参数数据：";
const std::string kCalculation = "二、计算数据：";
const std::string kNoInsulation = "该压力容器无完善保温层,参数δ=0,λ=0";
const std::string kNotVertical = "该容器非立式容器，容器最高液位参数h1=0";
const std::string kInsulatedF = "该容器有完善保温层，参数值F=0";
const std::string kOutOfRange = "安全阀的喉径do超出标准范围，请核对输入的参数是否正确";

const std::vector<int> kSprayF = {12};
const std::vector<int> kUninsulatedWs = {26, 30, 31, 32, 33};
const std::vector<int> kInsulatedWs = {33, 34, 35, 36};
const std::vector<int> kCriticalArea = {kLast, 20, 21, 32, 33, 34};
const std::vector<int> kSubcriticalArea = {kLast, 43, 44, 45, 54, 55, 56, 57, 58, 61, 62, 63};
const std::vector<int> kRatio = {25, 26, 27, 28, 29, 30, 31};

// Text1–Text12: P, t, L, D0, M, k, Z, q, F, h1, δ, λ.
LiquefiedBoxes Boxes(std::string p, std::string f, std::string k = "1.13") {
  return {{p, "50", "10", "2", "44.1", k, "0.9", "300", f, "1.5", "50", "0.2"}};
}
// The vessel type of option button `which` (1–4), and the insulation choice.
LiquefiedChoices Vessel(int which, bool uninsulated) {
  return {kVesselTypes[which - 1].type, uninsulated ? Insulation::None : Insulation::Adequate};
}

struct Calculation {
  LiquefiedBoxes boxes;
  LiquefiedChoices choices;
};

struct Row {
  const char* name;
  std::optional<Calculation> calculation;           // none: before any calculation
  std::function<void(LiquefiedVariables&)> adjust;  // a hand-set value after it
  LiquefiedStatementOptions options;
  std::array<std::string, 17> body;  // paragraphs 3–19
  std::vector<int> superscript9;
  std::vector<int> superscript14;
  std::vector<int> superscript16;
  std::vector<int> superscript15 = kRatio;
  bool red18 = false;
  std::vector<std::string> failures = {};
};

// Paragraphs 4–8 of the usual inputs, 1.6 MPa.
#define USUAL_PARAMETERS(c)                                                                      \
  "设计压力：P=1.600MPa       设计温度：t=50℃", "介质：用户自己输入         气体特征系数：C=" c, \
      "容器总长：L=10.000m       容器外直径：D0=2m",                                             \
      "气体绝热系数：k=1.130      气体摩尔质量：M=44.1Kg/Kmol",                                  \
      "气体压缩系数：Z=0.900      气体汽化潜热：q=300KJ/Kg"

// Paragraphs 3–19 of the first row (hemispherical heads, F = 1, critical flow, 1.6 MPa); each
// row names only the paragraphs in which it differs.
const std::array<std::string, 17> kBaseline = {
    kParameters,
    USUAL_PARAMETERS("329.979"),
    "容器置于地面上时，F=1.0",
    kNoInsulation,
    kNotVertical,
    kCalculation,
    "计算容器受热面积：Ar=62.800m2",
    "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=25336.454Kg/h",
    "判断：P0/Pd=0.065≤(2/(k+1))k/(k-1)=0.58",
    "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=2145.472mm2",
    "安全的喉径：dt=（A/0.785）1/2=52.279mm",
    "参考选用安全阀的喉径do=65mm",
    "参考选用的安全阀的公称直径：DN=100mm"};

using Changes = std::initializer_list<std::pair<int, std::string>>;

std::array<std::string, 17> Body(Changes changes,
                                 const std::array<std::string, 17>& base = kBaseline) {
  std::array<std::string, 17> body = base;
  for (const auto& [paragraph, text] : changes)
    body[static_cast<std::size_t>(paragraph - 3)] = text;
  return body;
}

// A vertical vessel with adequate insulation (F held as 0.0), 1.6 MPa.
const std::array<std::string, 17> kInsulatedVertical =
    Body({{9, kInsulatedF},
          {10, "绝热材料导热系数：λ=0.200kJ/m·h·℃   保温层厚度：δ=50mm"},
          {11, "立式容器的最高液位：h1=1.5m"},
          {13, "计算容器受热面积：Ar=9.420m2"},
          {14, "计算有完善保温层的安全泄放量：Ws=2.61（650-t）λAr0.82/（δq/1000）=131.357Kg/h"},
          {16, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=11.123mm2"},
          {17, "安全的喉径：dt=（A/0.785）1/2=3.764mm"},
          {18, "参考选用安全阀的喉径do=20mm"},
          {19, "参考选用的安全阀的公称直径：DN=32mm"}});

// Elliptical heads, k = 1.4 at 0.1155 MPa: the held ratios 0.529 and 0.53, a throat above the
// largest standard one.
const std::array<std::string, 17> kRoundedRatios =
    Body({{4, "设计压力：P=0.116MPa       设计温度：t=50℃"},
          {5, "介质：用户自己输入         气体特征系数：C=356.060"},
          {7, "气体绝热系数：k=1.400      气体摩尔质量：M=44.1Kg/Kmol"},
          {13, "计算容器受热面积：Ar=66.568m2"},
          {14, "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=26576.430Kg/h"},
          {15, "判断：P0/Pd=0.529≤(2/(k+1))k/(k-1)=0.53"},
          {16, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=17089.284mm2"},
          {17, "安全的喉径：dt=（A/0.785）1/2=147.546mm"},
          {18, kOutOfRange},
          {19, "若参数无误，需设置2个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A"}});

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {.name = "HemisphericalF1Critical",
       .calculation = Calculation{Boxes("1.6", "1"), Vessel(1, true)},
       .options = {false, true, false},
       .body = Body({}),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea},
      {.name = "EllipticalF03",
       .calculation = Calculation{Boxes("1.6", "0.3"), Vessel(2, true)},
       .options = {false, true, false},
       .body = Body({{9, "容器置于地面以下用砂土覆盖时，F=0.3"},
                     {13, "计算容器受热面积：Ar=66.568m2"},
                     {14, "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=7972.929Kg/h"},
                     {16, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=675.142mm2"},
                     {17, "安全的喉径：dt=（A/0.785）1/2=29.327mm"},
                     {18, "参考选用安全阀的喉径do=32mm"},
                     {19, "参考选用的安全阀的公称直径：DN=50mm"}}),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea},
      {.name = "VerticalSprayF06Subcritical",
       .calculation = Calculation{Boxes("0.05", "0.6"), Vessel(3, true)},
       .options = {true, true, false},
       .body = Body(
           {{4, "设计压力：P=0.050MPa       设计温度：t=50℃"},
            {9, "容器置于大于10L/m2·min喷淋装置下时，F=0.6"},
            {11, "立式容器的最高液位：h1=1.5m"},
            {13, "计算容器受热面积：Ar=9.420m2"},
            {14, "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=3208.425Kg/h"},
            {15, "判断：P0/Pd=0.774＞(2/(k+1))k/(k-1)=0.58"},
            {16,
             "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)2/k-(P0/Pd)k+1/k)]1/2=3655.130mm2"},
            {17, "安全的喉径：dt=（A/0.785）1/2=68.236mm"},
            {18, "参考选用安全阀的喉径do=100mm"},
            {19, "参考选用的安全阀的公称直径：DN=150mm"}}),
       .superscript9 = kSprayF,
       .superscript14 = kUninsulatedWs,
       .superscript16 = kSubcriticalArea},
      {.name = "SphericalF05NoSentence",
       .calculation = Calculation{Boxes("1.6", "0.5"), Vessel(4, true)},
       .options = {false, true, false},
       .body = Body({{9, ""},
                     {13, "计算容器受热面积：Ar=6.280m2"},
                     {14, "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=1917.414Kg/h"},
                     {16, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=162.365mm2"},
                     {17, "安全的喉径：dt=（A/0.785）1/2=14.382mm"},
                     {18, "参考选用安全阀的喉径do=20mm"},
                     {19, "参考选用的安全阀的公称直径：DN=32mm"}}),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea},
      // Choosing adequate insulation empties the F box: F is held as 0.0.
      {.name = "VerticalInsulated",
       .calculation = Calculation{Boxes("1.6", ""), Vessel(3, false)},
       .options = {true, false, true},
       .body = kInsulatedVertical,
       .superscript14 = kInsulatedWs,
       .superscript16 = kCriticalArea},
      {.name = "InsulatedF06NoSpraySentence",
       .calculation = Calculation{Boxes("1.6", "0.6"), Vessel(3, false)},
       .options = {true, false, true},
       .body = kInsulatedVertical,
       .superscript14 = kInsulatedWs,
       .superscript16 = kCriticalArea},
      // Held 0.53 against held 0.529: critical, although the unrounded ratios are not. The
      // throat is above the largest standard one.
      {.name = "RoundedRatiosCriticalOutOfRange",
       .calculation = Calculation{Boxes("0.1155", "1", "1.4"), Vessel(2, true)},
       .options = {false, true, false},
       .body = kRoundedRatios,
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea,
       .red18 = true},
      {.name = "EqualRatiosCritical",
       .calculation = Calculation{Boxes("0.1155", "1", "1.4"), Vessel(2, true)},
       .adjust = [](LiquefiedVariables& v) { v.i = CalcValue::Text("0.530"); },
       .options = {false, true, false},
       .body = Body({{15, "判断：P0/Pd=0.530≤(2/(k+1))k/(k-1)=0.53"}}, kRoundedRatios),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea,
       .red18 = true},
      {.name = "Dt125Exactly",
       .calculation = Calculation{Boxes("1.6", "1"), Vessel(1, true)},
       .adjust = [](LiquefiedVariables& v) { v.dt = CalcValue::Text("125.000"); },
       .options = {false, true, false},
       .body = Body({{17, "安全的喉径：dt=（A/0.785）1/2=125.000mm"},
                     {18, "参考选用安全阀的喉径do=125mm"},
                     {19, "参考选用的安全阀的公称直径：DN=200mm"}}),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea},
      {.name = "DtJustAbove125",
       .calculation = Calculation{Boxes("1.6", "1"), Vessel(1, true)},
       .adjust = [](LiquefiedVariables& v) { v.dt = CalcValue::Text("125.001"); },
       .options = {false, true, false},
       .body = Body({{17, "安全的喉径：dt=（A/0.785）1/2=125.001mm"},
                     {18, kOutOfRange},
                     // Two of 100 mm already give 2·100² ≥ 125.001²: the smaller size.
                     {19, "若参数无误，需设置2个喉径do=100mm（DN=150mm）的安全阀，其喉部面积之和不小于A"}}),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea,
       .red18 = true},
      // Every variable Empty: values print as nothing, the flow test holds, dt counts as 0;
      // paragraph 15 is 27 characters long, so three of its positions fail.
      {.name = "BeforeAnyCalculation",
       .options = {false, true, false},
       .body = Body({{4, "设计压力：P=MPa       设计温度：t=℃"},
                     {5, "介质：用户自己输入         气体特征系数：C="},
                     {6, "容器总长：L=m       容器外直径：D0=m"},
                     {7, "气体绝热系数：k=      气体摩尔质量：M=Kg/Kmol"},
                     {8, "气体压缩系数：Z=      气体汽化潜热：q=KJ/Kg"},
                     {9, ""},
                     {13, "计算容器受热面积：Ar=m2"},
                     {14, "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=Kg/h"},
                     {15, "判断：P0/Pd=≤(2/(k+1))k/(k-1)="},
                     {16, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=mm2"},
                     {17, "安全的喉径：dt=（A/0.785）1/2=mm"},
                     {18, "参考选用安全阀的喉径do=20mm"},
                     {19, "参考选用的安全阀的公称直径：DN=32mm"}}),
       .superscript14 = kUninsulatedWs,
       .superscript16 = kCriticalArea,
       .superscript15 = {25, 26, 27, 28},
       .failures = {"第15段没有第29个字符，无法设为上标。", "第15段没有第30个字符，无法设为上标。",
                    "第15段没有第31个字符，无法设为上标。"}},
  };
  return rows;
}

// Positions of paragraph n (1-based, the mark included) whose characters satisfy pick.
std::set<int> Positions(const Paragraph& paragraph,
                        const std::function<bool(const CharacterFormat&)>& pick) {
  std::set<int> out;
  for (std::size_t i = 0; i < paragraph.characters.size(); ++i) {
    if (pick(paragraph.characters[i].format)) out.insert(static_cast<int>(i) + 1);
  }
  if (pick(paragraph.markFormat)) out.insert(paragraph.Length());
  return out;
}

std::set<int> Resolved(const std::vector<int>& positions, const Paragraph& paragraph) {
  std::set<int> out;
  for (int i : positions) out.insert(i == kLast ? paragraph.Length() - 1 : i);
  return out;
}

class LiquefiedStatement : public testing::TestWithParam<Row> {};

TEST_P(LiquefiedStatement, ParagraphsSuperscriptsAndRed) {
  const Row& row = GetParam();
  LiquefiedVariables vars;
  if (row.calculation) {
    CalculateFireExposure(row.calculation->boxes, row.calculation->choices, vars);
  }
  if (row.adjust) row.adjust(vars);

  CollectedMessages messages;
  ReportWriter w(messages);
  int focusTaken = 0;
  WriteLiquefiedStatement(vars, row.options, w, [&] {
    // The document is open, nothing typed yet.
    ASSERT_NE(w.document(), nullptr);
    EXPECT_EQ(w.document()->ParagraphCount(), 1);
    ++focusTaken;
  });
  EXPECT_EQ(focusTaken, 1);
  EXPECT_EQ(messages.shown, row.failures);
  EXPECT_EQ(w.failures(), static_cast<int>(row.failures.size()));

  const ReportDocument* doc = w.document();
  ASSERT_NE(doc, nullptr);
  // 19 paragraphs and the empty one holding the insertion point.
  ASSERT_EQ(doc->ParagraphCount(), 20);
  EXPECT_EQ(doc->paragraph(20).Text(), "");
  EXPECT_EQ(doc->paragraph(1).Text(), "Valdoria说明书");
  EXPECT_EQ(doc->paragraph(2).Text(), "《GB150附录B》");
  for (int n = 3; n <= 19; ++n) {
    EXPECT_EQ(doc->paragraph(n).Text(), row.body[n - 3]) << "paragraph " << n;
  }

  const auto superscript = [](const CharacterFormat& f) { return f.superscript; };
  const auto red = [](const CharacterFormat& f) { return f.color.has_value(); };
  std::array<std::vector<int>, 21> expectedSuperscript;
  expectedSuperscript[9] = row.superscript9;
  expectedSuperscript[13] = {kLast};
  expectedSuperscript[14] = row.superscript14;
  expectedSuperscript[15] = row.superscript15;
  expectedSuperscript[16] = row.superscript16;
  expectedSuperscript[17] = {19, 20, 21};
  for (int n = 1; n <= 20; ++n) {
    const Paragraph& p = doc->paragraph(n);
    EXPECT_EQ(Positions(p, superscript), Resolved(expectedSuperscript[n], p)) << "paragraph " << n;
    std::set<int> expectedRed;
    if (n == 5) expectedRed = {4, 5, 6, 7, 8, 9};
    if (n == 18 && row.red18) {
      for (int i = 1; i <= p.Length(); ++i) expectedRed.insert(i);
    }
    EXPECT_EQ(Positions(p, red), expectedRed) << "paragraph " << n;
  }

  // The frame: a centred 25-point title in 宋体, a left-aligned 15-point body in 楷体_GB2312,
  // plain throughout, and the header.
  for (int n = 1; n <= 19; ++n) {
    const Paragraph& p = doc->paragraph(n);
    const bool title = n <= 2;
    EXPECT_EQ(p.alignment, title ? Alignment::Center : Alignment::Left) << "paragraph " << n;
    for (const Character& c : p.characters) {
      EXPECT_EQ(c.format.fontName, title ? "宋体" : "楷体_GB2312") << "paragraph " << n;
      EXPECT_EQ(c.format.sizePoints, title ? 25.0f : 15.0f) << "paragraph " << n;
      EXPECT_FALSE(c.format.bold || c.format.italic || c.format.underline) << "paragraph " << n;
    }
  }
  EXPECT_TRUE(doc->header().present);
  EXPECT_EQ(doc->header().text, "ValdoriaV2.0");
  EXPECT_EQ(doc->header().alignment, Alignment::Center);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiquefiedStatement, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace valdoria
