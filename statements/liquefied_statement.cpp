#include "statements/liquefied_statement.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"
#include "statements/relief_condition_lines.h"
#include "statements/review_section.h"
#include "statements/signing_section.h"
#include "statements/statement_frame.h"
#include "statements/valve_lines.h"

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
                             const std::function<void()>& takeFocus,
                             std::span<const CaseNote> notes, const ProjectData& project) {
  OpenStatement(w, takeFocus);

  // The body, one sentence per paragraph; p[n] is paragraph n. A sentence no rule fills stays
  // empty and is typed as an empty paragraph, so the numbering never shifts.
  std::array<Sentence, kParagraphs + 1> p;
  p[3] = "一、参数数据：";
  p[4] = Sentence("设计压力：P=") + Value(Fixed3(vars.p)) +
         "MPa       设计温度：t=" + Value(vars.t.TextForm()) + "℃";
  p[5] = Sentence("介质：~{用户自己输入}         气体特征系数：C=") + Value(vars.c.TextForm());
  // A picked medium is named, in black, where the user was asked for it.
  if (options.medium.picked()) {
    p[5] = Sentence() + Value(options.medium.line) +
           "         气体特征系数：C=" + Value(vars.c.TextForm());
  }
  p[6] = Sentence("容器总长：L=") + Value(Fixed3(vars.l)) +
         "m       容器外直径：D0=" + Value(vars.d.TextForm()) + "m";
  p[7] = Sentence("气体绝热系数：k=") + Value(Fixed3(vars.k)) +
         "      气体摩尔质量：M=" + Value(vars.m.TextForm()) + "Kg/Kmol";
  p[8] = Sentence("气体压缩系数：Z=") + Value(Fixed3(vars.z)) +
         "      气体汽化潜热：q=" + Value(vars.q.TextForm()) + "KJ/Kg";

  // Environment factor: each comparison on its own, a later match replacing an earlier one;
  // then adequate insulation replaces them all.
  const Sentence spray =
      Sentence("容器置于大于10L/m^{2}·min喷淋装置下时，F=") + Value(vars.f.TextForm());
  if (w.Test([&] { return FEquals(vars.f, 0.3, "0.3"); })) {
    p[9] = Sentence("容器置于地面以下用砂土覆盖时，F=") + Value(vars.f.TextForm());
  }
  if (w.Test([&] { return FEquals(vars.f, 0.6, "0.6"); })) p[9] = spray;
  if (w.Test([&] { return FEquals(vars.f, 1, "1"); })) {
    p[9] = Sentence("容器置于地面上时，F=") + Value(vars.f.TextForm());
  }
  if (options.option6) p[9] = "该容器有完善保温层，参数值F=0";

  if (options.option6) {
    p[10] = Sentence("绝热材料导热系数：λ=") + Value(Fixed3(vars.λ)) +
            "kJ/m·h·℃   保温层厚度：δ=" + Value(vars.δ.TextForm()) + "mm";
  } else {
    p[10] = "该压力容器无完善保温层,参数δ=0,λ=0";
  }
  // The liquid level is the vertical vessel's; every other type says it has none.
  if (options.option3) {
    p[11] = Sentence() + Value("立式容器的最高液位：h1=") + Value(vars.h1.TextForm()) + "m";
  } else {
    p[11] = Sentence() + Value("该容器非立式容器，容器最高液位参数h1=0");
  }

  p[12] = "二、计算数据：";
  p[13] = Sentence("计算容器受热面积：Ar=") + Value(Fixed3(vars.Ar)) + "m^{2}";
  if (options.conditions.rateSource != ReliefRateSource::Calculated) {
    // A known relief rate replaces the fire-exposure formula.
    p[14] = Sentence("安全泄放量：Ws=") + Value(Fixed3(vars.ws)) + "Kg/h（已知）";
  } else if (options.option5) {
    p[14] = Sentence("计算无绝热保温层的安全泄放量：Ws=2.55×10^{5}FAr^{0.82}/q=") +
            Value(Fixed3(vars.ws)) + "Kg/h";
  } else {
    // δ is printed in mm and λ per metre: the formula divides δ by 1000 where it is used.
    p[14] =
        Sentence(options.wording == StatementWording::Release2_0
                     ? "计算有完善保温层的安全泄放量：Ws=2.61（650-t）λAr^{0.82}/（δq）="
                     : "计算有完善保温层的安全泄放量：Ws=2.61（650-t）λAr^{0.82}/（δq/1000）=") +
        Value(Fixed3(vars.ws)) + "Kg/h";
  }

  const bool critical = w.Test([&] { return CriticalFlow(vars); });
  p[15] = RatioLine(critical, vars.i.TextForm(), vars.fs.TextForm());
  p[16] = AreaLine(critical, vars.a.TextForm());
  p[17] = ThroatLine(vars.dt.TextForm());

  const ValveSizeLines valve = SelectValveSize(vars.dt, w.procedure(), options.wording);
  p[18] = Sentence() + Value(valve.doLine);
  p[19] = Sentence() + Value(valve.dnLine);

  // A known relief rate leaves the fire-exposure lines out: L and D0, F, λ and δ, h1 and Ar.
  const bool fireExposure = options.conditions.rateSource == ReliefRateSource::Calculated ||
                            options.wording == StatementWording::Release2_0;
  std::array<bool, kParagraphs + 1> omitted{};
  if (!fireExposure) {
    for (const int n : {6, 9, 10, 11, 13}) omitted[static_cast<std::size_t>(n)] = true;
  }
  // The stated relief conditions' lines close section 一, after paragraph 11.
  const std::vector<std::string> lines = ReliefConditionLines(options.conditions);
  const int shift = static_cast<int>(lines.size());
  std::vector<Sentence> kept;
  int after = 11;
  std::array<int, kParagraphs + 1> at{};  // at[n]: where layout paragraph n is typed
  for (int n = 0; n <= kParagraphs; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (omitted[i]) {
      if (n <= 11) --after;
      continue;
    }
    at[i] = static_cast<int>(kept.size()) + (n > 11 ? shift : 0);
    kept.push_back(p[i]);
  }
  const std::vector<Sentence> body = WithConditionLines(kept, after, lines);
  const std::span<const Sentence> layout(body);
  TypeStatementBody(w, layout.subspan(kFirstBody));

  // Formatting pass, in its fixed order. The spray sentence's "2" is raised only when that
  // sentence can stand in paragraph 9, tested again here as the pass always tests.
  if (fireExposure && w.Test([&] { return FEquals(vars.f, 0.6, "0.6") && !options.option6; })) {
    w.Range(9).Superscript(spray.superscripts().all());
  }
  RaiseMarked(w, layout, fireExposure ? 10 : at[12], at[17]);
  if (!options.medium.picked()) w.Range(5).Color(p[5].reds().all());
  if (valve.outOfRange) w.Range(at[18]).ColorAll();

  WriteMediumSourceLine(w, options.medium);
  WriteReviewSection(w, notes);
  WriteSigningSection(w, project, options.wording);
  CloseStatement(w, options.wording);
}

}  // namespace valdoria
