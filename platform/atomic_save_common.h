// What the POSIX and the Windows halves of saving share (atomic_save_posix.cpp,
// atomic_save_windows.cpp): the temporary's name, the failure message, and which leftover
// temporaries a save clears away. Internal to platform/.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace valdoria::save_detail {

// ".vd" + 8 hex digits + ".tmp": 15 bytes, so any final name that fits a folder leaves room.
std::string TemporaryName();

// Whether a folder entry has the form TemporaryName() gives.
bool IsTemporaryName(std::string_view name);

// Tries to create a temporary this many times before giving up.
inline constexpr int kTemporaryAttempts = 100;

// A temporary older than this was left by a save that was killed (a save takes seconds at
// most); the next save in its folder removes it.
inline constexpr std::chrono::seconds kAbandonedTemporaryAge = std::chrono::hours(24);

// Throws the ReportError "无法保存计算书“path”：reason。".
[[noreturn]] void SaveFailure(const std::string& path, const std::string& reason);

}  // namespace valdoria::save_detail
