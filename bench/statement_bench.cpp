// The two statements: building each in memory (the writer without a target), serialising it
// to .docx bytes, and both together, from a finished calculation as a window holds it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "calc/relief/fire_exposure.h"
#include "calc/relief/gas_relief.h"
#include "formats/docx/docx_writer.h"
#include "statements/gas_statement.h"
#include "statements/liquefied_statement.h"

namespace valdoria {
namespace {

struct GasCase {
  GasStatementSources sources;
  GasVariables vars;
};

GasCase CalculatedGas(int medium, const char* item) {
  const GasBoxes boxes{"1.0", "20", "50", "15", "5.15", "", "", "", ""};
  GasCase out;
  const GasResults results = CalculateGasRelief(medium, boxes, out.vars);
  out.sources = {medium,
                 item,
                 boxes.designPressure,
                 boxes.designTemperature,
                 boxes.pipeInnerDiameter,
                 boxes.inletVelocity,
                 results.reliefRate.value(),
                 results.dischargeArea.value(),
                 results.throatDiameter.value()};
  return out;
}

struct LiquefiedCase {
  LiquefiedVariables vars;
  LiquefiedStatementOptions options;
};

LiquefiedCase CalculatedLiquefied() {
  const LiquefiedBoxes boxes{
      {"1.6", "50", "10", "2", "44", "1.13", "0.9", "350", "1", "1.5", "", ""}};
  LiquefiedCase out;
  CalculateFireExposure(boxes, LiquefiedChoices{}, out.vars);
  return out;
}

DocxMetadata Metadata(const char* title) {
  static const auto kCreated = std::chrono::system_clock::now();
  return {title, kCreated};
}

// Builds the statement with `write` into a writer that keeps it in memory; with serialise,
// also makes the .docx bytes.
template <class Write>
void Statement(benchmark::State& state, const char* title, Write write, bool serialise) {
  for (auto _ : state) {
    CollectedMessages messages;
    ReportWriter writer(messages, nullptr, title);
    write(writer);
    if (writer.failures() != 0) state.SkipWithError("the statement reported a failure");
    if (serialise) {
      std::string bytes = DocxBytes(*writer.document(), Metadata(title));
      benchmark::DoNotOptimize(bytes);
    }
    benchmark::DoNotOptimize(writer.document());
  }
}

void GasStatement(benchmark::State& state, int medium, const char* item, bool serialise) {
  const GasCase calculated = CalculatedGas(medium, item);
  Statement(
      state, kGasStatementTitle,
      [&](ReportWriter& writer) {
        GasVariables vars = calculated.vars;
        WriteGasStatement(calculated.sources, vars, writer);
      },
      serialise);
}

void LiquefiedStatement(benchmark::State& state, bool serialise) {
  const LiquefiedCase calculated = CalculatedLiquefied();
  Statement(
      state, kLiquefiedStatementTitle,
      [&](ReportWriter& writer) {
        WriteLiquefiedStatement(calculated.vars, calculated.options, writer);
      },
      serialise);
}

// Serialising alone, of a statement built once.
template <class Write>
void Serialise(benchmark::State& state, const char* title, Write write) {
  CollectedMessages messages;
  ReportWriter writer(messages, nullptr, title);
  write(writer);
  for (auto _ : state) {
    std::string bytes = DocxBytes(*writer.document(), Metadata(title));
    benchmark::DoNotOptimize(bytes);
  }
}

void GasDocxBytes(benchmark::State& state) {
  GasCase calculated = CalculatedGas(kMediumAir, "空气");
  Serialise(state, kGasStatementTitle, [&](ReportWriter& writer) {
    WriteGasStatement(calculated.sources, calculated.vars, writer);
  });
}

void LiquefiedDocxBytes(benchmark::State& state) {
  const LiquefiedCase calculated = CalculatedLiquefied();
  Serialise(state, kLiquefiedStatementTitle, [&](ReportWriter& writer) {
    WriteLiquefiedStatement(calculated.vars, calculated.options, writer);
  });
}

BENCHMARK_CAPTURE(GasStatement, air_build, kMediumAir, "空气", false);
BENCHMARK_CAPTURE(GasStatement, steam_build, kMediumSteam, "饱和水蒸气", false);
BENCHMARK(GasDocxBytes);
BENCHMARK_CAPTURE(GasStatement, air_build_and_docx, kMediumAir, "空气", true);
BENCHMARK_CAPTURE(LiquefiedStatement, build, false);
BENCHMARK(LiquefiedDocxBytes);
BENCHMARK_CAPTURE(LiquefiedStatement, build_and_docx, true);

}  // namespace
}  // namespace valdoria
