// The language valdoria-calc speaks: Chinese under a Chinese locale, English otherwise. The
// locale is the first of LC_ALL, LC_MESSAGES and LANG that is set (on Windows too, where a
// POSIX shell sets them); on Windows without them, the user's display language.
// The calculations' own messages are Chinese in either language.
#pragma once

#include <string>
#include <string_view>

namespace valdoria::cli {

bool SpeaksChinese();

// `english` or `chinese`, by the language above.
std::string Say(std::string_view english, std::string_view chinese);

}  // namespace valdoria::cli
