#include "cli/cases/case_support.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "calc/numbers/typed_text.h"
#include "cli/language.h"
#include "cli/pdf_module_loader.h"
#include "platform/statement_store.h"

namespace valdoria::cli {

namespace {

// For each length and first letter (its low five bits), the options of names that long
// starting so, −1 for none: at most two names share both (steam-density, specific-heat), so
// that a look-up compares one name, or two.
constexpr std::size_t kLongestName = [] {
  std::size_t longest = 0;
  for (const std::string_view name : kOptionNames) longest = std::max(longest, name.size());
  return longest;
}();
constexpr auto kOptionByLengthAndLetter = [] {
  std::array<std::array<std::array<signed char, 2>, 32>, kLongestName + 1> table{};
  for (auto& row : table) {
    for (auto& entry : row) entry.fill(-1);
  }
  for (std::size_t i = 0; i < std::size(kOptionNames); ++i) {
    auto& entry = table[kOptionNames[i].size()][kOptionNames[i][0] & 31];
    if (entry[1] >= 0) throw "three option names of one length start with one letter";
    entry[entry[0] >= 0 ? 1 : 0] = static_cast<signed char>(i);
  }
  return table;
}();

bool IsOptionName(int i, std::string_view name) {
  return i >= 0 && std::memcmp(name.data(), kOptionNames[static_cast<std::size_t>(i)].data(),
                               name.size()) == 0;
}

}  // namespace

std::string_view OptionName(Option option) {
  return kOptionNames[static_cast<std::size_t>(option)];
}

int OptionOf(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return -1;
  const auto& entry = kOptionByLengthAndLetter[name.size()][name[0] & 31];
  if (IsOptionName(entry[0], name)) return entry[0];
  if (IsOptionName(entry[1], name)) return entry[1];
  return -1;
}

bool OptionMap::Given(std::string_view name) const {
  if (const int option = OptionOf(name); option >= 0) return Given(static_cast<Option>(option));
  return std::any_of(others_.begin(), others_.end(),
                     [&](const auto& entry) { return entry.first == name; });
}

void OptionMap::Set(std::string_view name, std::string text) {
  if (const int option = OptionOf(name); option >= 0) {
    Set(static_cast<Option>(option), std::move(text));
    return;
  }
  for (auto& [other, value] : others_) {
    if (other == name) {
      value = std::move(text);
      return;
    }
  }
  others_.emplace_back(std::string(name), std::move(text));
}

std::optional<std::string> OptionMap::FirstNotIn(OptionSet allowed) const {
  const OptionSet refused = given_ & ~allowed & ~Bit(kReportOption);
  if (refused == 0 && others_.empty()) return std::nullopt;
  std::optional<std::string_view> first;
  for (OptionSet set = refused; set != 0; set &= set - 1) {
    const std::string_view name = kOptionNames[static_cast<std::size_t>(std::countr_zero(set))];
    if (!first || name < *first) first = name;
  }
  for (const auto& entry : others_) {
    if (!first || entry.first < *first) first = entry.first;
  }
  return std::string(*first);
}

void RejectUnknown(const OptionMap& options, OptionSet allowed) {
  if (const std::optional<std::string> unknown = options.FirstNotIn(allowed)) {
    throw UsageError(Say("unknown option --", "未知的选项 --") + EscapeControls(*unknown));
  }
}

void VariableTexts::Add(std::string_view name, const CalcValue& value) {
  switch (value.kind()) {
    case CalcValue::Kind::Number:
      AddNumber(name, *value.TryNumeric());
      return;
    case CalcValue::Kind::Empty:
      entries_.push_back({name, true, true, texts_.size(), 0});
      return;
    case CalcValue::Kind::Integer: {
      const std::string text = value.TextForm();
      entries_.push_back({name, false, true, texts_.size(), text.size()});
      texts_.append(text);
      return;
    }
    case CalcValue::Kind::Text: {
      const std::string& text = *value.IfText();
      // Printable ASCII without a quote or a backslash (the usual box text) goes over as it is.
      const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
        return ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\';
      });
      entries_.push_back({name, false, plain, texts_.size(), text.size()});
      texts_.append(text);
      return;
    }
  }
}

void VariableTexts::AddNumber(std::string_view name, double value) {
  char text[kNumberTextFormRoom];
  const char* const end = WriteNumberTextForm(value, text);
  const auto length = static_cast<std::size_t>(end - text);
  entries_.push_back({name, false, true, texts_.size(), length});
  texts_.append(text, length);
}

VariableTexts Variables(const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  VariableTexts out;
  out.Reserve(named.size() + 1);  // and Xz
  for (const auto& [name, value] : named) out.Add(name, *value);
  return out;
}

CaseOutcome Outcome(const std::string& ws, const std::string& a, const std::string& dt,
                    VariableTexts variables, const std::optional<StandardValveSize>& valve,
                    std::vector<CaseNote> notes, const std::optional<ValveCount>& valveCount) {
  CaseOutcome outcome;
  outcome.computed = true;
  outcome.ws = ws;
  outcome.a = a;
  outcome.dt = dt;
  outcome.variables = std::move(variables);
  outcome.valveOutOfRange = !valve;
  if (valve) {
    outcome.valveDo = valve->doMm;
    outcome.valveDn = valve->dn;
  }
  // Valve count: out of range, the size the count is of.
  if (valveCount) {
    outcome.valveCount = valveCount->count;
    outcome.valveDo = valveCount->size.doMm;
    outcome.valveDn = valveCount->size.dn;
  }
  outcome.notes = std::move(notes);
  return outcome;
}

CaseOutcome RunCase(CaseWindow window, const OptionMap& options, StatementTarget* statement) {
  return WithKind(window, [&](auto kind) { return RunKindCase(kind, options, statement); });
}

AnyKindCase CaseOfOptions(CaseWindow window, const OptionMap& options) {
  return WithKind(window,
                  [&](auto kind) -> AnyKindCase { return KindCaseOfOptions(kind, options); });
}

ProjectData ProjectDataOf(const OptionMap& options) {
  ProjectData data;
  for (std::size_t n = 0; n < kProjectInputs.size(); ++n) {
    // As the 项目信息 dialog's boxes take what is typed or pasted into them: the tag names the
    // statement's file, and a zero-width space in it would reach the name unseen.
    SetText(kProjectInputs[n], data, NormalizeTypedText(options.Text(kProjectOptions[n])));
  }
  return data;
}

std::string EscapeControls(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t n = 0; n < text.size(); ++n) {
    const auto byte = static_cast<unsigned char>(text[n]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (byte == 0xC2 && n + 1 < text.size() &&
               static_cast<unsigned char>(text[n + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[n + 1]) <= 0x9F) {
      // U+0080–U+009F, the C1 controls, in UTF-8.
      const auto code = static_cast<unsigned char>(text[++n]);
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

void CheckReportName(const OptionMap& options) {
  if (!options.Given(kReportOption)) return;
  const std::string& path = options.Text(kReportOption);
  // Escaping changes a text only where it holds a control character.
  const std::string escaped = EscapeControls(path);
  if (escaped == path) return;
  throw UsageError(
      Say("the --report name \"" + escaped + "\" holds a control character; no file was written",
          "--report 的文件名“" + escaped + "”含有控制字符，没有写入任何文件。"));
}

void WriteRequestedStatement(const OptionMap& options, const std::string& title,
                             CaseOutcome& outcome, const std::function<void(ReportWriter&)>& write,
                             StatementTarget* statement) {
  if (!options.Given(kReportOption)) return;
  const std::string& path = options.Text(kReportOption);
  StatementFile file(path);
  CollectedMessages messages;
  ReportWriter writer(messages, statement != nullptr ? statement : &file, title,
                      StatementFormatFor(path));
  write(writer);
  outcome.reportFailures = std::move(messages.shown);
  outcome.reportRequested = true;
  outcome.reportSaved = writer.savedPath().has_value();
}

}  // namespace valdoria::cli
