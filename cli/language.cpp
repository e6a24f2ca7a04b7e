/*
 * Picks the English or Chinese text of each message by the locale.
 */
#include "cli/language.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace valdoria::cli {
namespace {

bool DecideChinese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides: LC_ALL=C with LANG=zh_CN.UTF-8 gives English.
    if (value != nullptr && *value != '\0') return std::string_view(value).substr(0, 2) == "zh";
  }
#ifdef _WIN32
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
#else
  return false;
#endif
}

}  // namespace

bool SpeaksChinese() {
  // Decided on the first call, then fixed for the process.
  static const bool chinese = DecideChinese();
  return chinese;
}

std::string Say(std::string_view english, std::string_view chinese) {
  return std::string(SpeaksChinese() ? chinese : english);
}

}  // namespace valdoria::cli
