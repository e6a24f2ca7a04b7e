// UTF-8 ↔ UTF-16 for the Windows halves of platform/ (the system's wide-character calls).
// Internal to platform/; built on Windows only.
#pragma once

#include <string>

namespace valdoria::windows_text {

// UTF-8 → UTF-16; false when the text is not UTF-8.
bool ToWide(const std::string& utf8, std::wstring& wide);

// UTF-16 (NUL-terminated) → UTF-8, a lone surrogate as U+FFFD; empty for an empty text.
std::string ToUtf8(const wchar_t* wide);

}  // namespace valdoria::windows_text
