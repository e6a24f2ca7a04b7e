#include "report/gas_statement.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "calc/format_fixed.h"
#include "calc/parse_number.h"
#include "report/statement_frame.h"
#include "report/valve_sizes.h"

namespace valdoria {

namespace {

constexpr int kGasLast = 18;    // the gas layout: paragraphs 3–18
constexpr int kSteamLast = 16;  // the steam layout: paragraphs 3–16
constexpr int kFirstBody = 3;

using Slots = std::array<std::string, kGasLast + 1>;  // slot[n] is paragraph n

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// The design pressure of paragraph 4: two decimals, or the text as typed when it is not a
// number as a whole (DESIGN.md decision 3).
std::string DesignPressure(const std::string& text1) {
  const std::optional<double> value = StrictNumber(text1);
  if (!value || !std::isfinite(*value)) return text1;
  return FormatFixed(*value, "##0.00");
}

// Critical flow as the statement tests it: P0/Pd at or below the critical ratio, both as held.
// ParseNumber never fails, so neither does the test.
bool CriticalFlow(const GasVariables& vars) {
  return ParseNumber(vars.i.TextForm()) <= ParseNumber(vars.fs.TextForm());
}

// The first steam formula applies up to Pd = 10; pd compared as the valve sizes compare dt
// (Empty 0, a Text that is not a number cannot be compared).
bool FirstSteamRange(const CalcValue& pd) {
  const std::optional<double> value = pd.TryNumeric();
  if (!value) {
    throw ReportError("泄放压力Pd“" + pd.TextForm() + "”不是数值，无法与10比较（类型不匹配）。");
  }
  return *value <= 10;
}

// The pieces of the gas layout that depend on the medium.
struct GasPieces {
  std::string t, m, c, v, k, z, r, s;
};

GasPieces PiecesOf(int medium, const std::string& itemText, const GasVariables& vars) {
  const std::string density = "密度：ρ=[273ρ'(10×Pd)]÷(273+T)=";
  switch (medium) {
    case kMediumAir:
      return {Blanks(6) + "设计温度：t=",
              itemText,
              Blanks(15) + "气体特征系数：C=",
              Blanks(7) + "进口管流速：v=",
              "空气绝热系数：k=1.40" + Blanks(5) + "空气摩尔质量：M=28.96Kg/Kmol",
              "空气压缩系数：Z=1.0",
              "空气" + density,
              "（标准大气压下" + Blanks(2) + "ρ'=1.293Kg/m3）"};
    case kMediumNitrogen:
      return {Blanks(7) + "设计温度：t=",
              itemText,
              Blanks(16) + "气体特征系数：C=",
              Blanks(7) + "进口管流速：v=",
              "氮气绝热系数：k=1.0103" + Blanks(4) + "氮气摩尔质量：M=28.013Kg/Kmol",
              "氮气压缩系数：Z=1.01",
              "氮气" + density,
              "（标准大气压下" + Blanks(2) + "ρ'=1.251Kg/m3）"};
    default:  // the other gas
      return {Blanks(7) + "设计温度：t=",
              "用户自己输入",
              Blanks(8) + "气体特征系数：C=",
              Blanks(8) + "进口管流速：v=",
              "气体绝热系数：k=" + vars.k.TextForm() + Blanks(4) +
                  "气体摩尔质量：M=" + vars.m.TextForm() + "Kg/Kmol",
              "气体压缩系数：Z=" + vars.z.TextForm(),
              "气体" + density,
              "（标准大气压下" + Blanks(2) + "ρ'=" + vars.ρ1.TextForm() + "Kg/m3）"};
  }
}

const std::string kCriticalArea = "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=";
// The area as it is computed (DESIGN.md mend 1): one square root, the coefficient 55.85.
const std::string kSubcriticalArea =
    "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)2/k-(P0/Pd)k+1/k)]1/2=";
const std::string kThroat = "安全的喉径：dt=（A/0.785）1/2=";
const std::string kReliefRate = "安全泄放量:Ws=2.83×10-3ρvd2=";
const std::string kReliefPressure = "安全阀泄放压力：Pd=1.1P+0.1=";

// Paragraphs 3–16 of the gas layout.
void AssembleGas(const GasStatementSources& src, const GasVariables& vars, ReportWriter& w,
                 Slots& slot) {
  const GasPieces p = PiecesOf(src.mediumIndex, src.comboItemText, vars);
  slot[3] = "一、参数数据：";
  slot[4] = "设计压力：P=" + DesignPressure(src.text1) + "MPa" + p.t + src.text2 + "℃";
  slot[5] = "介质：" + p.m + p.c + vars.c.TextForm();
  slot[6] = "进口管内径：d=" + src.text3 + "mm" + p.v + src.text4 + "m/s";
  slot[7] = p.k;
  slot[8] = p.z + Blanks(6) + "安全阀出口侧压力：P0=0.12MPa";
  slot[9] = "二、计算数据：";
  slot[10] = kReliefPressure + vars.pd.TextForm() + "MPa";
  slot[11] = p.r + vars.ρ.TextForm() + "Kg/m3";
  slot[12] = p.s;
  slot[13] = kReliefRate + src.text6 + "Kg/h";
  if (w.Test([&] { return CriticalFlow(vars); })) {
    slot[14] = "判断：P0/Pd=" + vars.i.TextForm() + "≤(2/(k+1))k/(k-1)=" + vars.fs.TextForm();
    slot[15] = kCriticalArea + src.text7 + "mm2";
  } else {
    slot[14] = "判断：P0/Pd=" + vars.i.TextForm() + "＞(2/(k+1))k/(k-1)=" + vars.fs.TextForm();
    slot[15] = kSubcriticalArea + src.text7 + "mm2";
  }
  slot[16] = kThroat + src.text8 + "mm";
}

// Paragraphs 3–14 of the steam layout.
void AssembleSteam(const GasStatementSources& src, const GasVariables& vars, ReportWriter& w,
                   Slots& slot) {
  const std::string density = "MPa下饱和蒸汽的密度：ρ=" + vars.ρ.TextForm() + "Kg/m3";
  slot[3] = "一、参数数据：";
  slot[4] = "设计压力：P=" + DesignPressure(src.text1) + "MPa" + Blanks(7) +
            "设计温度：t=" + src.text2 + "℃";
  slot[5] = "介质：" + src.comboItemText;
  slot[6] = "进口管内径：d=" + src.text3 + "mm" + Blanks(8) + "进口管流速：v=" + src.text4 + "m/s";
  slot[7] = "在" + src.text1 + density + "(查《化工原理》)";
  slot[8] = "二、计算数据：";
  slot[9] = kReliefPressure + vars.pd.TextForm() + "MPa";
  slot[10] = "(在" + src.text1 + density + ")";
  slot[11] = kReliefRate + src.text6 + "Kg/h";
  if (w.Test([&] { return FirstSteamRange(vars.pd); })) {
    slot[12] = "因Pd≤10";
    slot[13] = "最小排放面积：A=Ws/[5.25KPd]=";
  } else {
    slot[12] = "因10MPa<Pd≤22MPa";
    slot[13] = "最小排放面积：A=Ws(229.2Pd-7315)/(190.6Pd-6895)/5.25/K/Pd=";
  }
  slot[13] += src.text7 + "mm2";
  slot[14] = kThroat + src.text8 + "mm";
}

void FormatGas(const GasVariables& vars, bool outOfRange, ReportWriter& w) {
  w.Range(11).Superscript({FromEnd(1)});
  w.Range(12).Superscript({FromEnd(2)});
  w.Range(13).Superscript({17, 18, 22});
  w.Range(14).Superscript({Span(25, 31)});
  if (w.Test([&] { return CriticalFlow(vars); })) {
    w.Range(15).Superscript({FromEnd(1), 20, 21, Span(32, 34)});
  } else {
    w.Range(15).Superscript({FromEnd(1), Span(43, 45), Span(54, 58), Span(61, 63)});
  }
  w.Range(16).Superscript({Span(19, 21)});
  if (outOfRange) w.Range(17).ColorAll();
}

void FormatSteam(bool outOfRange, ReportWriter& w) {
  w.Range(7).Superscript({FromEnd(10)});
  w.Range(10).Superscript({FromEnd(2)});
  w.Range(11).Superscript({17, 18, 22});
  w.Range(13).Superscript({FromEnd(1)});
  w.Range(14).Superscript({Span(19, 21)});
  if (outOfRange) w.Range(15).ColorAll();
}

}  // namespace

void WriteGasStatement(const GasStatementSources& sources, GasVariables& vars, ReportWriter& w,
                       const std::function<void()>& takeFocus) {
  OpenStatement(w, takeFocus);

  const int medium = sources.mediumIndex;
  vars.Xz = static_cast<float>(medium);

  // A slot no step fills stays empty and is typed as an empty paragraph, so the numbering
  // never shifts.
  Slots slot;
  const bool gasLayout = medium <= kMediumOtherGas;  // −1 included
  bool outOfRange = false;
  if (medium >= kMediumAir && medium <= kMediumOtherGas) {
    AssembleGas(sources, vars, w, slot);
    const ValveSizeLines valve = SelectValveSize(CalcValue::Text(sources.text8), w.procedure());
    slot[17] = valve.doLine;
    slot[18] = valve.dnLine;
    outOfRange = valve.outOfRange;
  } else if (medium == kMediumSteam) {
    AssembleSteam(sources, vars, w, slot);
  }
  if (!gasLayout) {
    const ValveSizeLines valve = SelectValveSize(CalcValue::Text(sources.text8), w.procedure());
    slot[15] = valve.doLine;
    slot[16] = valve.dnLine;
    outOfRange = valve.outOfRange;
  }

  const int last = gasLayout ? kGasLast : kSteamLast;
  TypeStatementBody(w,
                    std::span<const std::string>(slot).subspan(kFirstBody, last - kFirstBody + 1));

  if (gasLayout) {
    FormatGas(vars, outOfRange, w);
  } else {
    FormatSteam(outOfRange, w);
  }
  if (medium == kMediumOtherGas) {
    for (int i = 4; i <= 9; ++i) w.ColorCharacter(5, i);
  }

  CloseStatement(w);
}

}  // namespace valdoria
