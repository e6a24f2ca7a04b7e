#include "report/liquefied_statement.h"

#include <array>
#include <optional>
#include <span>
#include <string>

#include "calc/format_fixed.h"
#include "calc/parse_number.h"
#include "report/statement_frame.h"
#include "report/valve_sizes.h"

namespace valdoria {

namespace {

constexpr int kParagraphs = 19;  // the title block and the 17 body paragraphs
constexpr int kFirstBody = 3;

std::string Fixed3(const CalcValue& value) {
  return FormatFixed(value, "##0.000");
}

// F compared with one of the constants of its sentences; a Text that is not a number cannot
// be compared (type mismatch).
bool FEquals(const CalcValue& f, double constant, const char* shown) {
  const std::optional<double> value = f.TryNumeric();
  if (!value) {
    throw ReportError("环境系数F“" + f.TextForm() + "”不是数值，无法与" + shown +
                      "比较（类型不匹配）。");
  }
  return *value == constant;
}

// Critical flow: P0/Pd at or below the critical ratio, both as held (two decimals against
// three), equality critical. ParseNumber never fails, so neither does the test.
bool CriticalFlow(const LiquefiedVariables& vars) {
  return ParseNumber(vars.fs.TextForm()) >= ParseNumber(vars.i.TextForm());
}

}  // namespace

void WriteLiquefiedStatement(const LiquefiedVariables& vars,
                             const LiquefiedStatementOptions& options, ReportWriter& w,
                             const std::function<void()>& takeFocus) {
  OpenStatement(w, takeFocus);

  // The body, one slot per paragraph; slot[n] is paragraph n. A slot no rule fills stays
  // empty and is typed as an empty paragraph, so the numbering never shifts.
  std::array<std::string, kParagraphs + 1> slot;
  slot[3] = "一、参数数据：";
  slot[4] =
      "设计压力：P=" + Fixed3(vars.p) + "MPa" + "       设计温度：t=" + vars.t.TextForm() + "℃";
  slot[5] =
      std::string("介质：") + "用户自己输入" + "         气体特征系数：C=" + vars.c.TextForm();
  slot[6] =
      "容器总长：L=" + Fixed3(vars.l) + "m" + "       容器外直径：D0=" + vars.d.TextForm() + "m";
  slot[7] = "气体绝热系数：k=" + Fixed3(vars.k) + "      气体摩尔质量：M=" + vars.m.TextForm() +
            "Kg/Kmol";
  slot[8] =
      "气体压缩系数：Z=" + Fixed3(vars.z) + "      气体汽化潜热：q=" + vars.q.TextForm() + "KJ/Kg";

  // Environment factor: each comparison on its own, a later match replacing an earlier one;
  // then adequate insulation replaces them all.
  if (w.Test([&] { return FEquals(vars.f, 0.3, "0.3"); })) {
    slot[9] = "容器置于地面以下用砂土覆盖时，F=" + vars.f.TextForm();
  }
  if (w.Test([&] { return FEquals(vars.f, 0.6, "0.6"); })) {
    slot[9] = "容器置于大于10L/m2·min喷淋装置下时，F=" + vars.f.TextForm();
  }
  if (w.Test([&] { return FEquals(vars.f, 1, "1"); })) {
    slot[9] = "容器置于地面上时，F=" + vars.f.TextForm();
  }
  if (options.option6) slot[9] = "该容器有完善保温层，参数值F=0";

  if (options.option6) {
    slot[10] = "绝热材料导热系数：λ=" + FormatFixed(vars.λ, "##0.000") + "kJ/m·h·℃" +
               "   保温层厚度：δ=" + vars.δ.TextForm() + "mm";
  } else {
    slot[10] = "该压力容器无完善保温层,参数δ=0,λ=0";
  }
  if (options.option3) {
    slot[11] = "立式容器的最高液位：h1=" + vars.h1.TextForm() + "m";
  } else {
    slot[11] = "该容器非立式容器，容器最高液位参数h1=0";
  }

  slot[12] = "二、计算数据：";
  slot[13] = "计算容器受热面积：Ar=" + Fixed3(vars.Ar) + "m2";
  if (options.option5) {
    slot[14] = "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=" + Fixed3(vars.ws) + "Kg/h";
  } else {
    slot[14] =
        "计算有完善保温层的安全泄放量：Ws=2.61（650-t）λAr0.82/（δq）=" + Fixed3(vars.ws) + "Kg/h";
  }

  if (w.Test([&] { return CriticalFlow(vars); })) {
    slot[15] = "判断：P0/Pd=" + vars.i.TextForm() + "≤(2/(k+1))k/(k-1)=" + vars.fs.TextForm();
    slot[16] = "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=" + vars.a.TextForm() + "mm2";
  } else {
    slot[15] = "判断：P0/Pd=" + vars.i.TextForm() + "＞(2/(k+1))k/(k-1)=" + vars.fs.TextForm();
    // The area as it is computed: one square root over M/ZT times the bracket, and the
    // coefficient 55.85.
    slot[16] = "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)2/k-(P0/Pd)k+1/k)]1/2=" +
               vars.a.TextForm() + "mm2";
  }
  slot[17] = "安全的喉径：dt=（A/0.785）1/2=" + vars.dt.TextForm() + "mm";

  const ValveSizeLines valve = SelectValveSize(vars.dt, w.procedure());
  slot[18] = valve.doLine;
  slot[19] = valve.dnLine;

  TypeStatementBody(w, std::span<const std::string>(slot).subspan(kFirstBody));

  // Formatting pass, in its fixed order.
  if (w.Test([&] { return FEquals(vars.f, 0.6, "0.6") && !options.option6; })) {
    w.Range(9).Superscript({12});
  }
  w.Range(13).Superscript({FromEnd(1)});
  if (options.option5) {
    w.Range(14).Superscript({26, Span(30, 33)});
  } else {
    w.Range(14).Superscript({Span(33, 36)});
  }
  w.Range(15).Superscript({Span(25, 31)});
  if (w.Test([&] { return CriticalFlow(vars); })) {
    w.Range(16).Superscript({FromEnd(1), Span(20, 21), Span(32, 34)});
  } else {
    w.Range(16).Superscript({FromEnd(1), Span(43, 45), Span(54, 58), Span(61, 63)});
  }
  w.Range(17).Superscript({Span(19, 21)});
  w.Range(5).Color({Span(4, 9)});
  if (valve.outOfRange) w.Range(18).ColorAll();

  CloseStatement(w);
}

}  // namespace valdoria
