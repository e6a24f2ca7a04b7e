// The floor for valdoria-calc batch: reads the same JSON lines with simdjson's on-demand
// parser, visits every key and value of each case, and writes each line back. What a batch
// costs beyond this is the cases' own work.
#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: batch_floor CASES.jsonl\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "batch_floor: cannot read %s\n", argv[1]);
    return 2;
  }
  std::ostringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();
  simdjson::ondemand::parser parser;
  std::string out;
  out.reserve(1 << 16);
  std::size_t touched = 0;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + begin, end - begin);
    simdjson::padded_string padded(line);
    simdjson::ondemand::document case_ = parser.iterate(padded);
    for (auto field : case_.get_object()) {
      std::string_view key = field.unescaped_key().value();
      touched += key.size();
      simdjson::ondemand::value value = field.value();
      if (value.type() == simdjson::ondemand::json_type::string) {
        touched += std::string_view(value.get_string().value()).size();
      } else {
        touched += value.raw_json_token().size();
      }
    }
    out.append(line);
    out.push_back('\n');
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    begin = end + 1;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return touched == 0 && !text.empty() ? 1 : 0;
}
