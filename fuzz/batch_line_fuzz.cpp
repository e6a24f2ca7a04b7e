// Any bytes as the input of a batch: every line that is not blank gives exactly one answer
// line, in order, numbered as the input's lines are; each answer is a JSON object, either
// {"line", "error"} or a computed case; the status is 1 exactly when some line failed; never a
// crash. Statements are not written here ("report" is ignored). Each line is also read by both
// readers of a case line, the scanner for the usual line and nlohmann's parser: they agree.
//
// Input: one control byte, then the batch. Control bits 0–5: the most bytes a read returns
// (1–64, so lines straddle reads); bit 6: the input is a regular file; bit 7: a line limit of
// 64 bytes instead of 1 MiB, so that the long-line path is reached by short inputs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch/batch.h"
#include "cli/batch/case_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

class MemorySource final : public valdoria::cli::ByteSource {
 public:
  MemorySource(std::string_view data, std::size_t step, bool regular)
      : data_(data), step_(step), regular_(regular) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, step_, data_.size()});
    std::copy_n(data_.data(), count, buffer);
    data_.remove_prefix(count);
    return count;
  }
  bool regularFile() const override { return regular_; }

 private:
  std::string_view data_;
  std::size_t step_;
  bool regular_;
};

class StringSink final : public valdoria::cli::ByteSink {
 public:
  void Write(std::string_view bytes) override { out.append(bytes); }
  std::string out;
};

bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using valdoria::fuzz::Broken;
  using Json = nlohmann::json;
  if (size == 0) return 0;
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  const unsigned char control = static_cast<unsigned char>(whole[0]);
  const std::string_view input = whole.substr(1);
  valdoria::cli::BatchSettings settings;
  settings.writeStatements = false;
  if ((control & 0x80) != 0) settings.lineLimit = 64;
  MemorySource source(input, 1 + (control & 0x3F), (control & 0x40) != 0);
  StringSink sink;
  int status = 0;
  try {
    status = valdoria::cli::RunBatch(source, sink, settings);
  } catch (const valdoria::cli::InputError&) {
    // A file in UTF-16 or UTF-32 is refused as a whole, before any answer: the first line that
    // is not blank starts with a UTF-16 byte order mark or holds a zero byte.
    std::string_view first;
    for (std::size_t start = 0; start < input.size();) {
      const std::size_t feed = std::min(input.find('\n', start), input.size());
      first = input.substr(start, feed - start);
      if (first.size() > settings.lineLimit || !Blank(first)) break;
      start = feed + 1;
    }
    const std::string_view mark = first.substr(0, 2);
    const bool wide =
        first.find('\0') != std::string_view::npos || mark == "\xFF\xFE" || mark == "\xFE\xFF";
    if (first.size() > settings.lineLimit || !wide || !sink.out.empty()) {
      Broken("only a file in UTF-16 or UTF-32 is refused as a whole, with nothing answered", whole,
             sink.out.substr(0, 200));
    }
    return 0;
  }

  // The lines an independent split finds, and which of them must be errors.
  struct Expected {
    long number;
    bool mustFail;
  };
  std::vector<Expected> expected;
  long number = 0;
  for (std::size_t start = 0; start < input.size();) {
    const std::size_t feed = std::min(input.find('\n', start), input.size());
    const std::string_view line = input.substr(start, feed - start);
    ++number;
    const bool tooLong = line.size() > settings.lineLimit;
    const valdoria::cli::CaseFields fast = valdoria::cli::ReadCaseLine(line, true);
    const valdoria::cli::CaseFields parsed = valdoria::cli::ReadCaseLine(line, false);
    if (fast.window != parsed.window || fast.options != parsed.options ||
        fast.problem != parsed.problem || fast.syntax != parsed.syntax) {
      Broken("the scanner reads a line as the parser does", whole,
             std::string(line.substr(0, 200)) + "\nscanner: " + fast.problem + fast.syntax +
                 "\nparser: " + parsed.problem + parsed.syntax);
    }
    if (tooLong || !Blank(line)) {
      expected.push_back({number, tooLong || line.find('\0') != std::string_view::npos});
    }
    start = feed + 1;
  }

  std::vector<std::string_view> answers;
  for (std::size_t start = 0; start < sink.out.size();) {
    const std::size_t feed = sink.out.find('\n', start);
    if (feed == std::string::npos) Broken("every answer ends with a line feed", whole, sink.out);
    answers.push_back(std::string_view(sink.out).substr(start, feed - start));
    start = feed + 1;
  }
  if (answers.size() != expected.size()) {
    Broken("one answer per line that is not blank", whole,
           std::to_string(answers.size()) + " answers for " + std::to_string(expected.size()));
  }
  bool anyFailed = false;
  for (std::size_t k = 0; k < answers.size(); ++k) {
    const std::string text(answers[k]);
    Json answer;
    try {
      answer = Json::parse(text);
    } catch (const std::exception& error) {
      Broken("each answer is JSON", whole, text + ": " + error.what());
    }
    if (!answer.is_object() || !answer.contains("line") || answer["line"] != expected[k].number) {
      Broken("answers keep the order and the numbers of the lines", whole, text);
    }
    const bool failed = answer.contains("error");
    anyFailed = anyFailed || failed;
    if (failed) {
      if (answer.size() != 2 || !answer["error"].is_string() ||
          answer["error"].get<std::string>().empty()) {
        Broken("an error answer is {line, error} with a message", whole, text);
      }
      continue;
    }
    if (expected[k].mustFail) Broken("a NUL byte or an overlong line is an error", whole, text);
    for (const char* box : {"Ws", "A", "dt"}) {
      const Json& value = answer[box];
      if (!value.is_string() || !(value.get<std::string>().empty() ||
                                  valdoria::fuzz::IsFixedDecimal(value.get<std::string>(), 3))) {
        Broken("a computed answer's results are empty or have three decimals", whole, text);
      }
    }
    if (!answer["variables"].is_object() || !answer["valve"].is_object()) {
      Broken("a computed answer carries the variables and the valve", whole, text);
    }
  }
  if (status != (anyFailed ? 1 : 0)) {
    Broken("the status is 1 exactly when a line failed", whole, std::to_string(status));
  }
  return 0;
}
