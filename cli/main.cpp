// valdoria-calc: the calculations and statements of every window from the command line.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/batch/batch.h"
#include "cli/batch/stream_io.h"
#include "cli/cases/case_support.h"
#include "cli/cases/cases.h"
#include "cli/cases/substance_option.h"
#include "cli/language.h"
#include "cli/pdf_module_loader.h"
#include "cli/verify/verify.h"
#include "platform/atomic_save.h"
#include "platform/console.h"
#include "valdoria/version.h"

namespace {

using valdoria::cli::CaseOutcome;
using valdoria::cli::InputError;
using valdoria::cli::OptionMap;
using valdoria::cli::OutputError;
using valdoria::cli::Say;
using valdoria::cli::StdoutSink;
using valdoria::cli::UsageError;

// The usage in each language: the commands, each window's options (made from its declaration),
// then the rest.
constexpr std::string_view kGasEnglish =
    "usage:\n  valdoria-calc gas --medium air|nitrogen|other|steam|liquefied|none\n";
constexpr std::string_view kLiquefiedEnglish =
    "  valdoria-calc liquefied --vessel hemispherical|elliptical|vertical|spherical\n"
    "      --insulation none|adequate\n";
constexpr std::string_view kLiquidEnglish =
    "  valdoria-calc liquid [--overpressure 10|25|20]   (per cent of ps; default 10)\n";
constexpr std::string_view kProjectEnglish =
    "  project data, every window (each TEXT as typed; printed in the statement's signing "
    "table):\n";
constexpr std::string_view kUsageEnglish =
    R"(  valdoria-calc batch [FILE|-] [--jobs N]
  valdoria-calc verify FILE.docx... [--json]
  valdoria-calc media
  valdoria-calc --help | -h | --version
Every TEXT is taken exactly as if typed into the window's box; an omitted option is an empty box.
Relief conditions (gas and liquefied; an omitted one is the method's value):
      [--relief-rate KG/H | --volume-flow NM3/H (gas only)] [--discharge-coefficient K]
      [--relief-rate-unit kg/h|t/h|kg/s|Nm3/h|Nm3/min|m3/h]
      [--outlet-pressure MPA] [--outlet-pressure-basis absolute|gauge] [--set-pressure MPA]
  The relief rate then is the one given instead of the inlet pipe's or the fire exposure's; K is
  0.65, P0 0.12 and ps the design pressure P unless given (Pd = 1.1ps + 0.1). The rate is in
  kg/h (a volume flow in Nm3/h) unless --relief-rate-unit says otherwise; m3/h is the volume at
  the relief state, times the gas's density there. P0 is absolute unless the basis is gauge
  (then P0 + 0.1 is taken).
--report writes the statement as PDF when FILE ends in .pdf (any case), as .docx otherwise, and
never replaces a file. When the statement cannot be written, --json's object carries
"reportFailures": ["<message>", …], as a batch line does, and the status is 1.
Exit status: 0 done; 1 the calculation stopped, or the statement or the output could not be
written; 2 usage error, or the input cannot be read.
batch: --jobs N computes on N threads (default: every processor available); the answers are
the same and in the same order. )"
#ifdef _WIN32
    R"(Ctrl+C stops it after the lines in progress, their answers out,
with status 130.
)"
#else
    R"(SIGINT or SIGTERM stop it after the lines in progress, their
answers out, with status 128 + the signal.
)"
#endif
    R"(verify: 0 consistent, 1 inconsistent, 2 no case in the file or unreadable (the worst of all files).
--substance NAME (Chinese name, formula, English name or key; see valdoria-calc media) fills the
boxes the options leave blank from the media library, as picking it in the window does (gas:
the other gas's Z, M, k, rho' at the relief state, needs --pressure and --temperature; liquefied:
M, k, Z of the saturated vapour and q at Pd, needs --pressure; liquid: only 水 (water, H2O),
its density and viscosity at --temperature and the relief pressure (1 + overpressure)ps + 0.1,
needs --temperature and --pressure or --set-pressure). An option given keeps its text.
liquid: pressures in MPa gauge; ps blank is P, K blank is 0.62 (a valve without a liquid
certification); the relief rate is --volume-flow (m3/h), or --relief-rate (kg/h), or the thermal
expansion of blocked-in liquid from --expansion-coefficient (1/C), --heat-input (W),
--relative-density and --specific-heat (J/(kg K)): q = av*phi/(1000 d c); one of the three only.
--json gives "Ws" (W, kg/h), "A" (mm2), "dt" (mm) and the variables "dp" (MPa), "Q" (m3/h),
"A0" (mm2, without the viscosity correction), "Re", "Kv" and "q" (m3/s, thermal expansion only).
)";

constexpr std::string_view kGasChinese =
    "用法：\n  valdoria-calc gas --medium air|nitrogen|other|steam|liquefied|none\n";
constexpr std::string_view kLiquefiedChinese = kLiquefiedEnglish;
constexpr std::string_view kLiquidChinese =
    "  valdoria-calc liquid [--overpressure 10|25|20]   （ps的百分数；默认10）\n";
constexpr std::string_view kProjectChinese =
    "  项目信息，每个窗口都有（每个“文本”都按键入的原样，印在计算书的签署栏中）：\n";
constexpr std::string_view kUsageChinese =
    R"(  valdoria-calc batch [文件|-] [--jobs N]
  valdoria-calc verify 文件.docx... [--json]
  valdoria-calc media
  valdoria-calc --help | -h | --version
每个“文本”都与在窗口的输入框中键入的完全一样；省略的选项即为空的输入框。
泄放条件（gas 和 liquefied；省略的取计算方法自身的值）：
      [--relief-rate kg/h | --volume-flow Nm³/h（仅气体）] [--discharge-coefficient K]
      [--relief-rate-unit kg/h|t/h|kg/s|Nm3/h|Nm3/min|m3/h]
      [--outlet-pressure MPa] [--outlet-pressure-basis absolute|gauge] [--set-pressure MPa]
  给出的安全泄放量即取代按进口管道或火灾工况算得的泄放量；未给出时 K 为 0.65，P0 为 0.12，
  ps 为设计压力P（Pd = 1.1ps + 0.1）。泄放量的单位为 kg/h（体积流量为 Nm³/h），另有
  --relief-rate-unit 时按其单位；m3/h 为泄放状态下的体积流量，乘以该状态下的气体密度。P0 为绝压，
  基准为 gauge（表压）时按 P0 + 0.1 计算。
--report 在文件名以 .pdf 结尾（不分大小写）时写出 PDF 计算书，否则写出 .docx，且从不替换已有的文件。
计算书无法写出时，--json 输出的对象带有 "reportFailures": ["<消息>", …]（与批量计算的一行相同），
退出状态为 1。
退出状态：0 完成；1 计算中止，或计算书、输出无法写出；2 用法错误，或输入无法读取。
batch：--jobs N 用 N 个线程计算（默认：所有可用的处理器），结果相同，顺序不变。)"
#ifdef _WIN32
    R"(按 Ctrl+C
使它在处理中的各行完成并输出后停止，退出状态为 130。
)"
#else
    R"(SIGINT 或 SIGTERM
使它在处理中的各行完成并输出后停止，退出状态为 128 + 信号值。
)"
#endif
    R"(verify：0 一致，1 不一致，2 文件中没有算例或无法读取（取所有文件中最差的一个）。
--substance 名称（中文名、化学式、英文名或键名；见 valdoria-calc media）按介质库填写选项未给出的
输入框，与在窗口中选取该介质相同（gas：其他气体在泄放状态下的 Z、M、k、rho'，需要 --pressure 和
--temperature；liquefied：饱和蒸气的 M、k、Z 及 Pd 下的 q，需要 --pressure；liquid：只有水（water、H2O），
按 --temperature 和泄放压力 (1+超压)ps+0.1 取其密度和黏度，需要 --temperature 及 --pressure 或
--set-pressure）。给出的选项保留其文本。
liquid：压力均为 MPa 表压；ps 空白为 P，K 空白为 0.62（未经液体认证的安全阀）；泄放量为 --volume-flow
（m³/h），或 --relief-rate（kg/h），或封闭液体受热膨胀，由 --expansion-coefficient（1/℃）、
--heat-input（W）、--relative-density 和 --specific-heat（J/(kg·K)）按 q = αvφ/(1000dc) 算得；三者只取其一。
--json 给出 "Ws"（W，kg/h）、"A"（mm²）、"dt"（mm）及变量 "dp"（MPa）、"Q"（m³/h）、"A0"（mm²，未经黏度修正）、
"Re"、"Kv" 和 "q"（m³/s，仅受热膨胀）。
)";

// The words of an option's value in the usage.
struct UsageWords {
  std::string_view text;  // "TEXT"
  std::string_view file;  // "FILE"
  std::string_view name;  // "NAME"
};
constexpr UsageWords kEnglishWords{"TEXT", "FILE", "NAME"};
constexpr UsageWords kChineseWords{"文本", "文件", "名称"};

// The options of a declaration's rows as usage lines, "[--pressure TEXT]" each, six blanks in
// front and each line at most 98 columns; a window's also [--json], [--report …] and, on a line
// of its own, [--substance …]. Both languages break where the English does: a Chinese word
// takes as many columns as the English one.
template <class Rows>
std::string OptionLines(const Rows& rows, bool window, const UsageWords& words) {
  constexpr std::size_t kWidth = 98;
  constexpr std::string_view kIndent = "     ";
  std::string out;
  std::size_t columns = 0;  // of the line so far, in the English usage
  const auto add = [&](std::string_view before, std::string_view word, std::string_view after,
                       std::size_t englishWord) {
    const std::size_t width = 1 + before.size() + englishWord + after.size();
    if (columns != 0 && columns + width > kWidth) {
      out += '\n';
      columns = 0;
    }
    if (columns == 0) {
      out += kIndent;
      columns = kIndent.size();
    }
    ((((out += ' ') += before) += word) += after);
    columns += width;
  };
  for (const auto& row : rows) {
    add("[--" + std::string(row.option) + " ", words.text, "]", kEnglishWords.text.size());
  }
  if (window) {
    add("[--json]", "", "", 0);
    const std::string report = std::string(words.file) + ".docx|" + std::string(words.file);
    add("[--report ", report, ".pdf]", 2 * kEnglishWords.file.size() + 6);
    out += '\n';
    columns = 0;
    add("[--substance ", words.name, "]", kEnglishWords.name.size());
  }
  return out + '\n';
}

std::string Usage(const UsageWords& words, std::string_view gas, std::string_view liquefied,
                  std::string_view liquid, std::string_view project, std::string_view rest) {
  return std::string(gas) + OptionLines(valdoria::kGasInputs, true, words) +
         std::string(liquefied) + OptionLines(valdoria::kLiquefiedInputs, true, words) +
         std::string(liquid) + OptionLines(valdoria::kLiquidInputs, true, words) +
         std::string(project) + OptionLines(valdoria::kProjectInputs, false, words) +
         std::string(rest);
}

std::string Usage() {
  return valdoria::cli::Say(Usage(kEnglishWords, kGasEnglish, kLiquefiedEnglish, kLiquidEnglish,
                                  kProjectEnglish, kUsageEnglish),
                            Usage(kChineseWords, kGasChinese, kLiquefiedChinese, kLiquidChinese,
                                  kProjectChinese, kUsageChinese));
}

struct CommandLine {
  OptionMap options;
  bool json = false;
};

CommandLine ParseOptions(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t index = 0; index < args.size(); ++index) {
    const std::string& arg = args[index];
    if (arg.rfind("--", 0) != 0 || arg.size() == 2)
      throw UsageError(Say("unexpected argument ", "多余的参数 ") +
                       valdoria::cli::EscapeControls(arg));
    std::string name = arg.substr(2);
    if (name == "json") {
      line.json = true;
      continue;
    }
    std::string value;
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else {
      if (index + 1 >= args.size())
        throw UsageError("--" + valdoria::cli::EscapeControls(name) +
                         Say(" needs a value", " 缺少取值"));
      value = args[++index];
    }
    if (line.options.Given(name)) {
      throw UsageError("--" + valdoria::cli::EscapeControls(name) +
                       Say(" given twice", " 给了两次"));
    }
    line.options.Set(name, value);
  }
  return line;
}

int Print(const CaseOutcome& outcome, bool json) {
  for (const std::string& failure : outcome.reportFailures) std::cerr << failure << '\n';
  if (!outcome.computed) std::cerr << outcome.error << '\n';
  if (json) {
    std::string text;
    valdoria::cli::AppendJson(text, outcome);
    text.push_back('\n');
    StdoutSink().Write(text);
  } else if (outcome.computed) {
    StdoutSink().Write(valdoria::cli::HumanText(outcome));
  }
  // The save's own message above names the file and the reason.
  if (outcome.reportRequested && !outcome.reportSaved) return 1;
  return outcome.computed ? 0 : 1;
}

// --jobs: a whole number from 1 to 1024.
unsigned JobsOf(const std::string& text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 1024) {
    const std::string shown = valdoria::cli::EscapeControls(text);
    throw UsageError(Say("--jobs must be a whole number from 1 to 1024, not \"" + shown + "\"",
                         "--jobs 应为 1 到 1024 的整数，而不是 \"" + shown + "\""));
  }
  return jobs;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError(Say("no command given", "没有给出命令"));
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    StdoutSink().Write(Usage());
    return 0;
  }
  if (command == "--version") {
    StdoutSink().Write("valdoria-calc " VALDORIA_VERSION "\n");
    return 0;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (const std::optional<valdoria::CaseWindow> window = valdoria::WindowNamed(command)) {
    CommandLine line = ParseOptions(rest);
    return Print(valdoria::cli::RunCase(*window, line.options), line.json);
  }
  if (command == "batch") {
    valdoria::cli::BatchSettings settings;
    settings.jobs = valdoria::io::AvailableProcessors();
    std::vector<std::string> files;
    for (std::size_t index = 0; index < rest.size(); ++index) {
      std::string value;
      if (rest[index] == "--jobs") {
        if (index + 1 >= rest.size())
          throw UsageError(Say("--jobs needs a value", "--jobs 缺少取值"));
        value = rest[++index];
      } else if (rest[index].rfind("--jobs=", 0) == 0) {
        value = rest[index].substr(7);
      } else {
        files.push_back(rest[index]);
        continue;
      }
      settings.jobs = JobsOf(value);
    }
    if (files.size() > 1) {
      throw UsageError(Say("batch takes one FILE or -", "batch 只接受一个文件或 -"));
    }
    valdoria::io::CatchStopSignals();
    settings.stopSignal = valdoria::io::StopSignal;
    valdoria::io::KeepFreedMemory();
    StdoutSink out;
    if (files.empty() || files[0] == "-") {
      valdoria::cli::DescriptorSource in;
      return valdoria::cli::RunBatch(in, out, settings);
    }
    valdoria::cli::DescriptorSource in(files[0]);
    return valdoria::cli::RunBatch(in, out, settings);
  }
  if (command == "media") {  // media library
    if (!rest.empty()) throw UsageError(Say("media takes no arguments", "media 不接受参数"));
    StdoutSink().Write(valdoria::cli::MediaListing());
    return 0;
  }
  if (command == "verify") {
    // Each verdict goes out, checked like every other output, as soon as it is reached.
    StdoutSink out;
    return valdoria::cli::RunVerify(rest, [&out](std::string_view text) { out.Write(text); });
  }
  throw UsageError(Say("unknown command ", "未知的命令 ") + valdoria::cli::EscapeControls(command));
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const valdoria::cli::PdfModuleSession pdf;  // ends what a PDF statement started, before exit
  const std::vector<std::string> args = valdoria::cli::Utf8Arguments(argc, argv);
  try {
    valdoria::cli::CheckStandardStreams();
    valdoria::cli::PrepareStandardStreams();
    return Run(args);
  } catch (const UsageError& error) {
    // The cause, and where the usage is: the help only on request, so that the cause stays in
    // sight in a console window.
    std::cerr << "valdoria-calc: " << error.what() << '\n'
              << Say("use --help to see the usage", "用 --help 查看用法") << '\n';
    return 2;
  } catch (const InputError& error) {
    std::cerr << "valdoria-calc: " << error.what() << '\n';
    return 2;
  } catch (const OutputError& error) {
    std::cerr << "valdoria-calc: " << error.what() << '\n';
    return 1;
  } catch (const valdoria::cli::BatchStopped& stopped) {
    std::cerr << "valdoria-calc: " << stopped.what() << '\n';
    return 128 + stopped.signal();
  }
}
