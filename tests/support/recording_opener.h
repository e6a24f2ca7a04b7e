// A statement opener for tests: keeps the paths it is asked to open instead of opening them.
#pragma once

#include <string>
#include <vector>

#include "platform/statement_store.h"

namespace valdoria {

class RecordingOpener : public StatementOpener {
 public:
  void Open(const std::string& path) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

}  // namespace valdoria
