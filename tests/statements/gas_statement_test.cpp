#include "statements/gas_statement.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "gas_boxes.h"
#include "platform/statement_store.h"
#include "read_docx.h"
#include "statements/wording_history.h"

namespace valdoria {
namespace {

// A paragraph as text with its formatting marked: "^{…}" superscript, "~{…}" red, "~^{…}"
// both. The paragraph mark shows as "¶" only when it is formatted (a whole paragraph red, or
// a position that fell on the mark).
std::string Render(const Paragraph& paragraph) {
  std::vector<Character> chars = paragraph.characters;
  const bool markFormatted =
      paragraph.markFormat.superscript || paragraph.markFormat.color.has_value();
  if (markFormatted) chars.push_back({U'¶', paragraph.markFormat});
  std::string out;
  std::string open;  // the prefix of the group being written, "" for plain text
  for (const Character& c : chars) {
    std::string prefix;
    if (c.format.color) prefix += c.format.color == kRed ? "~" : "?";
    if (c.format.superscript) prefix += "^";
    if (prefix != open) {
      if (!open.empty()) out += "}";
      if (!prefix.empty()) out += prefix + "{";
      open = prefix;
    }
    out += EncodeUtf8(std::u32string(1, c.code));
  }
  if (!open.empty()) out += "}";
  return out;
}

struct Statement {
  std::vector<std::string> paragraphs;  // rendered, paragraphs 1 to the last typed
  std::vector<std::string> failures;    // descriptions shown, in order
  std::vector<Table> tables;
  GasVariables vars;  // after the statement
};

// The window as it stands: result boxes "" until a calculation writes them.
struct Window {
  Window(int medium, std::string item, GasBoxes boxes)
      : medium(medium), item(std::move(item)), boxes(std::move(boxes)) {}

  int medium;
  std::string item;  // Combo1's entry text
  GasBoxes boxes;
  std::string reliefRate, dischargeArea, throatDiameter;
  GasVariables vars;
  ProjectData project;
  StatementWording wording = StatementWording::Current;

  void Calculate() {
    const GasResults results = CalculateGasRelief(medium, boxes, vars);
    if (results.reliefRate) reliefRate = *results.reliefRate;
    if (results.dischargeArea) dischargeArea = *results.dischargeArea;
    if (results.throatDiameter) throatDiameter = *results.throatDiameter;
  }

  Statement Write(const std::function<void()>& takeFocus = {}) {
    GasStatementSources sources{medium,
                                item,
                                boxes.designPressure,
                                boxes.designTemperature,
                                boxes.pipeInnerDiameter,
                                boxes.inletVelocity,
                                reliefRate,
                                dischargeArea,
                                throatDiameter};
    sources.wording = wording;
    CollectedMessages messages;
    ReportWriter w(messages);
    WriteGasStatement(sources, vars, w, takeFocus, {}, project);
    Statement out;
    const ReportDocument* doc = w.document();
    EXPECT_NE(doc, nullptr);
    if (doc == nullptr) return out;
    // The last paragraph holds the insertion point and stays empty.
    EXPECT_TRUE(doc->paragraphs().back().characters.empty());
    for (int n = 1; n < doc->ParagraphCount(); ++n)
      out.paragraphs.push_back(Render(doc->paragraph(n)));
    EXPECT_EQ(static_cast<int>(messages.shown.size()), w.failures());
    out.failures = messages.shown;
    out.tables = doc->tables();
    out.vars = vars;
    return out;
  }
};

const std::string kTitle = "Valdoria说明书";
const std::string kCite = "《GB150附录B》";
const std::string kOutOfRangeRed = "~{安全阀的喉径do超出标准范围，请核对输入的参数是否正确¶}";

struct MediumCase {
  const char* name;
  int medium;
  const char* item;
  GasBoxes boxes;
  std::vector<std::string> expected;  // paragraphs 1…, rendered
  int failures;
};

std::vector<MediumCase> MediumCases() {
  GasBoxes other = Boxes("0.05", "30", "80", "10");
  other.compressibility = "0.98";
  other.molarMass = "44.01";
  other.adiabaticExponent = "1.3";
  other.standardDensity = "1.977";
  GasBoxes steamLow = Boxes("1.0", "180", "50", "20");
  steamLow.steamDensity = "5.147";
  GasBoxes steamHigh = Boxes("12", "330", "40", "15");
  steamHigh.steamDensity = "64.72";
  GasBoxes steamTop = Boxes("19.909", "365", "50", "20");
  steamTop.steamDensity = "170";
  return {
      {"air",
       kMediumAir,
       "空气",
       Boxes("1.0", "20", "50", "15"),
       {kTitle, kCite, "一、参数数据：", "设计压力：P=1.00MPa      设计温度：t=20℃",
        "介质：空气               气体特征系数：C=356.060",
        "进口管内径：d=50mm       进口管流速：v=15m/s",
        "空气绝热系数：k=1.40     空气摩尔质量：M=28.96Kg/Kmol",
        "空气压缩系数：Z=1.0      安全阀出口侧压力：P0=0.12MPa", "二、计算数据：",
        "安全阀泄放压力：Pd=1.1P+0.1=1.200MPa", "空气密度：ρ=[273ρ'(10×Pd)]÷(273+t)=14.457Kg/m^{3}",
        "（标准大气压下  ρ'=1.293Kg/m^{3}）", "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=1534.249Kg/h",
        "判断：P0/Pd=0.100≤(2/(k+1))^{k/(k-1)}=0.53",
        "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]=231.206mm^{2}",
        "安全的喉径：dt=（A/0.785）^{1/2}=17.162mm", "参考选用安全阀的喉径do=20mm",
        "参考选用的安全阀的公称直径：DN=32mm"},
       0},
      {"nitrogen",
       kMediumNitrogen,
       "氮气",
       Boxes("0.8", "40", "40", "12"),
       {kTitle, kCite, "一、参数数据：", "设计压力：P=0.80MPa       设计温度：t=40℃",
        "介质：氮气                气体特征系数：C=356.060",
        "进口管内径：d=40mm       进口管流速：v=12m/s",
        "氮气绝热系数：k=1.40     氮气摩尔质量：M=28.013Kg/Kmol",
        "氮气压缩系数：Z=1.01      安全阀出口侧压力：P0=0.12MPa", "二、计算数据：",
        "安全阀泄放压力：Pd=1.1P+0.1=0.980MPa", "氮气密度：ρ=[273ρ'(10×Pd)]÷(273+t)=10.693Kg/m^{3}",
        "（标准大气压下  ρ'=1.251Kg/m^{3}）", "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=581.015Kg/h",
        "判断：P0/Pd=0.122≤(2/(k+1))^{k/(k-1)}=0.53",
        "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]=113.231mm^{2}",
        "安全的喉径：dt=（A/0.785）^{1/2}=12.010mm", "参考选用安全阀的喉径do=20mm",
        "参考选用的安全阀的公称直径：DN=32mm"},
       0},
      {"other gas, subcritical",
       kMediumOtherGas,
       "其他气体",
       other,
       {kTitle, kCite, "一、参数数据：", "设计压力：P=0.05MPa       设计温度：t=30℃",
        "介质：~{用户自己输入}        气体特征系数：C=346.976",
        "进口管内径：d=80mm        进口管流速：v=10m/s",
        "气体绝热系数：k=1.3    气体摩尔质量：M=44.01Kg/Kmol",
        "气体压缩系数：Z=0.98      安全阀出口侧压力：P0=0.12MPa", "二、计算数据：",
        // The real gas's density: 273·1.977·1.55/303/0.98 = 2.817 (the ideal gas's 2.761).
        "安全阀泄放压力：Pd=1.1P+0.1=0.155MPa",
        "气体密度：ρ=[273ρ'(10×Pd)]÷(273+t)÷Z=2.817Kg/m^{3}", "（标准大气压下  ρ'=1.977Kg/m^{3}）",
        "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=510.215Kg/h",
        "判断：P0/Pd=0.774＞(2/(k+1))^{k/(k-1)}=0.55",
        "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)^{2/k}-(P0/Pd)^{k+1/k})]^{1/2}="
        "575.094mm^{2}",
        "安全的喉径：dt=（A/0.785）^{1/2}=27.067mm", "参考选用安全阀的喉径do=32mm",
        "参考选用的安全阀的公称直径：DN=50mm"},
       0},
      {"steam, Pd up to 10",
       kMediumSteam,
       "饱和水蒸气",
       steamLow,
       {kTitle, kCite, "一、参数数据：", "设计压力：P=1.00MPa       设计温度：t=180℃",
        "介质：饱和水蒸气", "进口管内径：d=50mm        进口管流速：v=20m/s",
        "在1.0MPa下饱和蒸汽的密度：ρ=5.147Kg/m^{3}(查《化工原理》)", "二、计算数据：",
        "安全阀泄放压力：Pd=1.1P+0.1=1.200MPa", "(在1.0MPa下饱和蒸汽的密度：ρ=5.147Kg/m^{3})",
        "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=728.301Kg/h", "因Pd≤10",
        "最小排放面积：A=Ws/[5.25KPd]=177.851mm^{2}", "安全的喉径：dt=（A/0.785）^{1/2}=15.052mm",
        "参考选用安全阀的喉径do=20mm", "参考选用的安全阀的公称直径：DN=32mm"},
       0},
      {"steam, Pd above 10",
       kMediumSteam,
       "饱和水蒸气",
       steamHigh,
       {kTitle, kCite, "一、参数数据：", "设计压力：P=12.00MPa       设计温度：t=330℃",
        "介质：饱和水蒸气", "进口管内径：d=40mm        进口管流速：v=15m/s",
        "在12MPa下饱和蒸汽的密度：ρ=64.72Kg/m^{3}(查《化工原理》)", "二、计算数据：",
        "安全阀泄放压力：Pd=1.1P+0.1=13.300MPa", "(在12MPa下饱和蒸汽的密度：ρ=64.72Kg/m^{3})",
        "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=4395.782Kg/h", "因10MPa<Pd≤22MPa",
        "最小排放面积：A=Ws(229.2Pd-7315)/(190.6Pd-6895)/5.25/K/Pd=94.778mm^{2}",
        "安全的喉径：dt=（A/0.785）^{1/2}=10.988mm", "参考选用安全阀的喉径do=20mm",
        "参考选用的安全阀的公称直径：DN=32mm"},
       0},
      // The highest relief pressure saturated steam has: Pd held as 22.000 still takes the
      // second formula (above it the calculation stops).
      {"steam, Pd at 22",
       kMediumSteam,
       "饱和水蒸气",
       steamTop,
       {kTitle, kCite, "一、参数数据：", "设计压力：P=19.91MPa       设计温度：t=365℃",
        "介质：饱和水蒸气", "进口管内径：d=50mm        进口管流速：v=20m/s",
        "在19.909MPa下饱和蒸汽的密度：ρ=170Kg/m^{3}(查《化工原理》)", "二、计算数据：",
        "安全阀泄放压力：Pd=1.1P+0.1=22.000MPa", "(在19.909MPa下饱和蒸汽的密度：ρ=170Kg/m^{3})",
        "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=24055.000Kg/h", "因10MPa<Pd≤22MPa",
        "最小排放面积：A=Ws(229.2Pd-7315)/(190.6Pd-6895)/5.25/K/Pd=269.513mm^{2}",
        "安全的喉径：dt=（A/0.785）^{1/2}=18.529mm", "参考选用安全阀的喉径do=20mm",
        "参考选用的安全阀的公称直径：DN=32mm"},
       0},
      // The steam layout with 3–14 empty: its 9 superscripts address characters that do not
      // exist; the empty dt box fails both size comparisons and gives the red message.
      {"liquefied gas still chosen",
       kMediumLiquefied,
       "液化气体",
       Boxes("1.0", "20", "50", "15"),
       {kTitle, kCite, "", "", "", "", "", "", "", "", "", "", "", "", kOutOfRangeRed, ""},
       9 + 2},
      // The gas layout, all empty: 11 (1), 12 (1), 13 (3), 14 (7), 15 subcritical since fs is
      // Empty (1 + 3 + 5 + 3), 16 (3) fail; no size selection.
      {"no medium",
       kMediumNone,
       "",
       Boxes("1.0", "20", "50", "15"),
       {kTitle, kCite, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
       27},
  };
}

TEST(GasStatement, EveryMedium) {
  for (const MediumCase& c : MediumCases()) {
    SCOPED_TRACE(c.name);
    Window window(c.medium, c.item, c.boxes);
    window.Calculate();
    const Statement s = window.Write();
    ASSERT_EQ(s.paragraphs.size(), c.expected.size());
    for (std::size_t n = 0; n < c.expected.size(); ++n) {
      EXPECT_EQ(s.paragraphs[n], c.expected[n]) << "paragraph " << n + 1;
    }
    EXPECT_EQ(static_cast<int>(s.failures.size()), c.failures);
    EXPECT_EQ(s.vars.Xz, static_cast<float>(c.medium));
  }
}

TEST(GasStatement, TitleBodyAndHeaderFormatting) {
  Window window(kMediumAir, "空气", Boxes("1.0", "20", "50", "15"));
  window.Calculate();
  GasStatementSources sources{kMediumAir,
                              "空气",
                              "1.0",
                              "20",
                              "50",
                              "15",
                              window.reliefRate,
                              window.dischargeArea,
                              window.throatDiameter};
  CollectedMessages messages;
  ReportWriter w(messages);
  int focusCalls = 0;
  WriteGasStatement(sources, window.vars, w, [&] {
    ++focusCalls;
    // Right after the document was opened, before anything was typed.
    ASSERT_NE(w.document(), nullptr);
    EXPECT_EQ(w.document()->ParagraphCount(), 1);
  });
  EXPECT_EQ(focusCalls, 1);
  const ReportDocument& doc = *w.document();
  for (int n = 1; n < doc.ParagraphCount(); ++n) {
    const Paragraph& p = doc.paragraph(n);
    const bool title = n <= 2;
    EXPECT_EQ(p.alignment, title ? Alignment::Center : Alignment::Left) << n;
    for (const Character& c : p.characters) {
      EXPECT_EQ(c.format.fontName, title ? "宋体" : "楷体_GB2312") << n;
      EXPECT_EQ(c.format.sizePoints, title ? 25.0f : 15.0f) << n;
      EXPECT_FALSE(c.format.bold || c.format.italic || c.format.underline) << n;
    }
  }
  EXPECT_TRUE(doc.header().present);
  EXPECT_EQ(doc.header().text, "ValdoriaV2.0");
  EXPECT_EQ(doc.header().alignment, Alignment::Center);
}

// The pressure-ratio test picks paragraphs 14 and 15 and their superscripts; equality is
// critical. The subcritical formula is the one computed: one square root, coefficient 55.85.
TEST(GasStatement, CriticalAgainstSubcritical) {
  struct Row {
    int medium;
    const char* item;
    const char* pressure;
    std::string p14, p15;
  };
  const std::vector<Row> rows = {
      {kMediumAir, "空气", "1.0", "判断：P0/Pd=0.100≤(2/(k+1))^{k/(k-1)}=0.53",
       "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]=231.206mm^{2}"},
      {kMediumAir, "空气", "0.05", "判断：P0/Pd=0.774＞(2/(k+1))^{k/(k-1)}=0.53",
       "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)^{2/k}-(P0/Pd)^{k+1/k})]^{1/2}="
       "270.596mm^{2}"},
      // Nitrogen's held ratio 0.53 (k = 1.40) against P0/Pd held just below and just above it.
      {kMediumNitrogen, "氮气", "0.1155", "判断：P0/Pd=0.529≤(2/(k+1))^{k/(k-1)}=0.53",
       "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]=228.584mm^{2}"},
      {kMediumNitrogen, "氮气", "0.1145", "判断：P0/Pd=0.531＞(2/(k+1))^{k/(k-1)}=0.53",
       "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)^{2/k}-(P0/Pd)^{k+1/k})]^{1/2}="
       "228.720mm^{2}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pressure);
    Window window(row.medium, row.item, Boxes(row.pressure, "20", "50", "15"));
    window.Calculate();
    const Statement s = window.Write();
    ASSERT_EQ(s.paragraphs.size(), 18u);
    EXPECT_EQ(s.paragraphs[13], row.p14);
    EXPECT_EQ(s.paragraphs[14], row.p15);
    EXPECT_TRUE(s.failures.empty());
  }
}

// Empty values, the critical texts (ParseNumber of "" is 0 on both sides), paragraph 14 five
// characters short so that 25–28 fall on "1)=" and the mark and 29–31 fail, and the empty dt
// failing both size comparisons.
TEST(GasStatement, BeforeAnyCalculation) {
  Window window(kMediumAir, "空气", {});
  const Statement s = window.Write();
  const std::vector<std::string> expected = {
      kTitle,
      kCite,
      "一、参数数据：",
      "设计压力：P=MPa      设计温度：t=℃",
      "介质：空气               气体特征系数：C=",
      "进口管内径：d=mm       进口管流速：v=m/s",
      "空气绝热系数：k=1.40     空气摩尔质量：M=28.96Kg/Kmol",
      "空气压缩系数：Z=1.0      安全阀出口侧压力：P0=0.12MPa",
      "二、计算数据：",
      "安全阀泄放压力：Pd=1.1P+0.1=MPa",
      "空气密度：ρ=[273ρ'(10×Pd)]÷(273+t)=Kg/m^{3}",
      "（标准大气压下  ρ'=1.293Kg/m^{3}）",
      "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=Kg/h",
      "判断：P0/Pd=≤(2/(k+1))k/(k-^{1)=¶}",
      "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]=mm^{2}",
      "安全的喉径：dt=（A/0.785）^{1/2}=mm",
      kOutOfRangeRed,
      "",
  };
  EXPECT_EQ(s.paragraphs, expected);
  // The size selection is part of the assembly, before anything of the body is typed.
  EXPECT_EQ(s.failures, (std::vector<std::string>{
                            "安全阀的喉径dt“”不是数值，无法与20比较（类型不匹配）。",
                            "安全阀的喉径dt“”不是数值，无法与125比较（类型不匹配）。",
                            "第14段没有第29个字符，无法设为上标。",
                            "第14段没有第30个字符，无法设为上标。",
                            "第14段没有第31个字符，无法设为上标。",
                        }));
}

// A design pressure that is not a number is printed as typed, not read as its leading number.
TEST(GasStatement, DesignPressureAsTypedWhenNotANumber) {
  Window window(kMediumAir, "空气", Boxes("1.0MPa", "20", "50", "15"));
  window.Calculate();
  const Statement s = window.Write();
  ASSERT_GE(s.paragraphs.size(), 4u);
  EXPECT_EQ(s.paragraphs[3], "设计压力：P=1.0MPaMPa      设计温度：t=20℃");
}

TEST(GasStatement, ThroatAbove125IsOutOfRange) {
  Window window(kMediumAir, "空气", Boxes("1.0", "20", "300", "30"));
  window.Calculate();
  const Statement s = window.Write();
  ASSERT_EQ(s.paragraphs.size(), 18u);
  EXPECT_EQ(s.paragraphs[12], "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=110465.937Kg/h");
  EXPECT_EQ(s.paragraphs[14], "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]=16646.829mm^{2}");
  EXPECT_EQ(s.paragraphs[15], "安全的喉径：dt=（A/0.785）^{1/2}=145.623mm");
  EXPECT_EQ(s.paragraphs[16], kOutOfRangeRed);
  // 2·100² < 145.623² ≤ 2·125²: two of the largest size, in black.
  EXPECT_EQ(s.paragraphs[17],
            "若参数无误，需设置2个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A");
  EXPECT_TRUE(s.failures.empty());
}

// Project data close the body as a signing table; fields of blanks alone count as empty.
TEST(GasStatement, SigningTableOnlyWithProjectData) {
  Window plain(kMediumAir, "空气", Boxes("1.0", "20", "50", "15"));
  plain.Calculate();
  const Statement without = plain.Write();
  ASSERT_EQ(without.paragraphs.size(), 18u);
  EXPECT_TRUE(without.tables.empty());

  Window blanks = plain;
  blanks.project.tag = "  ";
  blanks.project.checker = "\xE3\x80\x80";  // an ideographic space
  const Statement blank = blanks.Write();
  EXPECT_EQ(blank.paragraphs, without.paragraphs);
  EXPECT_TRUE(blank.tables.empty());

  Window signed_ = plain;
  signed_.project = {" 某石化乙烯改造 ", "丙烯储罐",    "V-1201", "张三", "", "王五",
                     "2026-12-22",       "JS-2026-017", " B "};
  const Statement with = signed_.Write();
  std::vector<std::string> expected = without.paragraphs;
  expected.emplace_back("");  // sets the table off from the body
  EXPECT_EQ(with.paragraphs, expected);
  ASSERT_EQ(with.tables.size(), 1u);
  const Table& table = with.tables[0];
  EXPECT_EQ(table.before, 19u);  // before the paragraph holding the insertion point
  ASSERT_EQ(table.rows.size(), 7u);
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < table.rows.size(); ++r) rows.push_back(table.RowText(r));
  // The project and the statement, then the 签署栏: a row for each role with its name, a cell
  // to sign in and one for the date of signing, high enough to sign in.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "工程名称\t某石化乙烯改造\t计算书编号\tJS-2026-017",
                      "设备名称\t丙烯储罐\t版次\tB", "设备位号\tV-1201\t日期\t2026-12-22",
                      "签署\t姓名\t签名\t日期", "设计\t张三\t\t", "校核\t\t\t", "审核\t王五\t\t"}));
  EXPECT_EQ(table.rowTwips, (std::vector<int>{0, 0, 0, 0, 454, 454, 454}));
  int width = 0;
  for (const int column : table.columnTwips) width += column;
  EXPECT_EQ(width, 11906 - 2 * 1800);  // the A4 text width
  EXPECT_EQ(table.rows[4][1].markFormat.fontName, "楷体_GB2312");
  EXPECT_TRUE(with.failures.empty());

  // A statement of release 2.0.0 is signed as that release signed it: caption and value, 1 cm.
  Window earlier = signed_;
  earlier.wording = StatementWording::Release2_0;
  const Statement then = earlier.Write();
  ASSERT_EQ(then.tables.size(), 1u);
  rows.clear();
  for (std::size_t r = 0; r < then.tables[0].rows.size(); ++r) {
    rows.push_back(then.tables[0].RowText(r));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"工程名称\t某石化乙烯改造", "设备名称\t丙烯储罐",
                                            "设备位号\tV-1201", "设计\t张三", "校核\t",
                                            "审核\t王五", "日期\t2026-12-22"}));
  EXPECT_EQ(then.tables[0].rowTwips, std::vector<int>(7, 567));
}

// A density line an earlier version printed is this version's with one known fragment put
// back; a value changed as well is no earlier wording.
TEST(WordingHistory, EarlierDensityLineIsKnownHandEditIsNot) {
  Window window(kMediumAir, "空气", Boxes("1.0", "20", "50", "15"));
  window.Calculate();
  const Statement s = window.Write();
  const std::string now = "空气密度：ρ=[273ρ'(10×Pd)]÷(273+t)=14.457Kg/m3";
  ASSERT_EQ(s.paragraphs[10], "空气密度：ρ=[273ρ'(10×Pd)]÷(273+t)=14.457Kg/m^{3}");
  const std::string earlier = "空气密度：ρ=[273ρ'(10×Pd)]÷(273+T)=14.457Kg/m3";

  const WordingChange* change = EarlierWordingOf(earlier, now);
  ASSERT_NE(change, nullptr);
  EXPECT_NE(std::string(change->what).find("273+T"), std::string::npos);

  EXPECT_EQ(EarlierWordingOf(now, now), nullptr);
  EXPECT_EQ(EarlierWordingOf("空气密度：ρ=[273ρ'(10×Pd)]÷(273+T)=14.458Kg/m3", now), nullptr);
  EXPECT_EQ(EarlierWordingOf("空气密度：ρ=[273ρ'(10×Pd)]÷(273+T)=14.457Kg/m3 ", now), nullptr);
  // A paragraph without the changed fragment has no earlier wording, whatever it differs in.
  EXPECT_EQ(EarlierWordingOf("安全阀泄放压力：Pd=1.1P+0.1=1.201MPa",
                             "安全阀泄放压力：Pd=1.1P+0.1=1.200MPa"),
            nullptr);
}

// The saved file, read by python-docx: the texts, a superscript run and the header.
TEST(GasStatement, SavedFileReadsBack) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("air.docx").toStdString();
  Window window(kMediumAir, "空气", Boxes("1.0", "20", "50", "15"));
  window.Calculate();
  GasStatementSources sources{kMediumAir,
                              "空气",
                              "1.0",
                              "20",
                              "50",
                              "15",
                              window.reliefRate,
                              window.dischargeArea,
                              window.throatDiameter};
  CollectedMessages messages;
  StatementFile file(path);
  ReportWriter w(messages, &file, kGasStatementTitle);
  WriteGasStatement(sources, window.vars, w);
  EXPECT_TRUE(messages.shown.empty());
  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_TRUE(read.contains("paragraphs"));
  const auto& paragraphs = read["paragraphs"];
  ASSERT_EQ(paragraphs.size(), 19u);  // 18 and the empty last one
  EXPECT_EQ(paragraphs[3]["text"], "设计压力：P=1.00MPa      设计温度：t=20℃");
  EXPECT_EQ(paragraphs[14]["text"], "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=231.206mm2");
  std::string raised;
  for (const auto& run : paragraphs[14]["runs"]) {
    if (run["superscript"] == true) raised += run["text"].get<std::string>() + "|";
  }
  EXPECT_EQ(raised, "-2|1/2|2|");
  EXPECT_EQ(paragraphs[17]["text"], "参考选用的安全阀的公称直径：DN=32mm");
  EXPECT_EQ(read["header"]["paragraphs"][0]["text"], "ValdoriaV2.0");
  EXPECT_EQ(read["core"]["title"], kGasStatementTitle);
}

}  // namespace
}  // namespace valdoria
