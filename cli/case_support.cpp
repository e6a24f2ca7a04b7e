#include "cli/case_support.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "cli/pdf_module_loader.h"
#include "platform/statement_store.h"

namespace valdoria::cli {

namespace {

// The names with fixed fields of an OptionMap, each at its bit.
constexpr std::string_view kKnownNames[] = {"medium",
                                            "vessel",
                                            "insulation",
                                            "pressure",
                                            "temperature",
                                            "pipe-diameter",
                                            "velocity",
                                            "steam-density",
                                            "compressibility",
                                            "molar-mass",
                                            "adiabatic-exponent",
                                            "standard-density",
                                            "length",
                                            "outer-diameter",
                                            "latent-heat",
                                            "environment-factor",
                                            "liquid-level",
                                            "insulation-thickness",
                                            "conductivity",
                                            "report"};

// For each length, the known names of that length (as a bit set), so that a look-up compares
// one or two names at most.
constexpr std::size_t kLongestKnown = 20;
constexpr auto kNamesOfLength = [] {
  std::array<std::uint32_t, kLongestKnown + 1> byLength{};
  for (std::size_t i = 0; i < std::size(kKnownNames); ++i) {
    byLength[kKnownNames[i].size()] |= 1u << i;
  }
  return byLength;
}();

int KnownIndex(std::string_view name) {
  if (name.size() > kLongestKnown) return -1;
  for (std::uint32_t set = kNamesOfLength[name.size()]; set != 0; set &= set - 1) {
    const int i = std::countr_zero(set);
    if (kKnownNames[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

}  // namespace

std::size_t OptionMap::count(std::string_view name) const {
  return find(name) != nullptr ? 1 : 0;
}

const std::string* OptionMap::find(std::string_view name) const {
  const int index = KnownIndex(name);
  if (index >= 0)
    return (given_ >> index & 1u) != 0 ? &texts_[static_cast<std::size_t>(index)] : nullptr;
  for (const auto& [other, text] : others_) {
    if (other == name) return &text;
  }
  return nullptr;
}

void OptionMap::Set(std::string_view name, std::string text) {
  static_assert(std::size(kKnownNames) == kKnown);
  const int index = KnownIndex(name);
  if (index >= 0) {
    texts_[static_cast<std::size_t>(index)] = std::move(text);
    given_ |= 1u << index;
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

void OptionMap::erase(std::string_view name) {
  const int index = KnownIndex(name);
  if (index >= 0) {
    given_ &= ~(1u << index);
    texts_[static_cast<std::size_t>(index)].clear();
    return;
  }
  std::erase_if(others_, [&](const auto& entry) { return entry.first == name; });
}

std::optional<std::string> OptionMap::FirstNotIn(const std::vector<std::string>& allowed) const {
  std::optional<std::string_view> first;
  const auto consider = [&](std::string_view name) {
    if (name == "report") return;
    if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) return;
    if (!first || name < *first) first = name;
  };
  for (std::size_t i = 0; i < kKnown; ++i) {
    if ((given_ >> i & 1u) != 0) consider(kKnownNames[i]);
  }
  for (const auto& entry : others_) consider(entry.first);
  if (!first) return std::nullopt;
  return std::string(*first);
}

std::string Get(const OptionMap& options, std::string_view name) {
  const std::string* text = options.find(name);
  return text == nullptr ? std::string() : *text;
}

void RejectUnknown(const OptionMap& options, const std::vector<std::string>& allowed) {
  if (const std::optional<std::string> unknown = options.FirstNotIn(allowed)) {
    throw UsageError("unknown option --" + *unknown);
  }
}

VariableTexts Variables(const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  VariableTexts out;
  out.reserve(named.size() + 1);
  for (const auto& [name, value] : named) {
    out.emplace_back(name, value->IsEmpty() ? std::nullopt : std::optional(value->TextForm()));
  }
  return out;
}

CaseOutcome Outcome(const std::string& ws, const std::string& a, const std::string& dt,
                    VariableTexts variables, const std::optional<StandardValveSize>& valve,
                    std::vector<ReviewNote> notes) {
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
  outcome.notes = std::move(notes);
  return outcome;
}

CaseOutcome Stopped(const CalcError& error) {
  CaseOutcome outcome;
  outcome.error = error.message();
  return outcome;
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
  const auto path = options.find("report");
  if (path == options.end()) return;
  // Escaping changes a text only where it holds a control character.
  const std::string escaped = EscapeControls(path->second);
  if (escaped == path->second) return;
  throw UsageError("--report 的文件名“" + escaped + "”含有控制字符，没有写入任何文件。");
}

void WriteRequestedStatement(const OptionMap& options, const std::string& title,
                             CaseOutcome& outcome,
                             const std::function<void(ReportWriter&)>& write) {
  const std::string* path = options.find("report");
  if (path == nullptr) return;
  StatementFile file(*path);
  CollectedMessages messages;
  ReportWriter writer(messages, &file, title, StatementFormatFor(*path));
  write(writer);
  outcome.reportFailures = std::move(messages.shown);
  outcome.reportRequested = true;
  outcome.reportSaved = writer.savedPath().has_value();
}

}  // namespace valdoria::cli
