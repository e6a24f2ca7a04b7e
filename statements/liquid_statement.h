// The liquid window's calculation statement (液体安全阀计算书).
//
// The title block (1–2); 一、参数数据 with every input as typed and its unit, the allowed
// overpressure, the back pressure, K and where the relief rate comes from; 二、计算数据 with each
// formula and its value: Δp, the thermal-expansion rate when the rate comes from it, W and Q,
// the area without the viscosity correction, Re on the standard valve it was evaluated on, Kv by
// the curve taken, A and dt; and the recommended standard valve (or the count of them above the
// largest throat). Then the notes and the signing block, as in the other statements.
//
// Inputs print as their texts read (the number read, or the text as typed); the results print
// from the calculation's result with three decimals (Re with one). The valve lines come from
// the valve the calculation chose, not from dt read back, so they always agree with it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/project_data.h"
#include "calc/relief/liquid_relief.h"
#include "calc/review/review.h"
#include "report/report_procedure.h"
#include "statements/case_note.h"
#include "statements/statement_frame.h"
#include "statements/wording_history.h"

namespace valdoria {

inline constexpr char kLiquidStatementTitle[] = "液体安全阀计算书";

// Where ρ and μ come from when the media library gave them: 水 at the relief state, its
// temperature as typed (ρ from IAPWS-IF97 region 1, μ from IAPWS 2008); nullopt: typed.
struct LiquidWaterSource {
  std::string temperature;  // t, ℃, as typed
};

// The body's sentences, paragraph 3 on, for the inputs as typed and the calculation's result.
std::vector<Sentence> LiquidStatementBody(const LiquidInputs& inputs, const LiquidResult& result,
                                          const std::optional<LiquidWaterSource>& water = {});

// Writes the statement through w, from OpenReport to CloseReport. takeFocus runs right after
// the document is opened. The notes, when there are any, follow the last paragraph as their own
// section; the project data, when any field is filled, close the body as its signing block.
void WriteLiquidStatement(const LiquidInputs& inputs, const LiquidResult& result, ReportWriter& w,
                          const std::function<void()>& takeFocus = {},
                          std::span<const CaseNote> notes = {}, const ProjectData& project = {},
                          const std::optional<LiquidWaterSource>& water = {},
                          StatementWording wording = StatementWording::Current);

}  // namespace valdoria
