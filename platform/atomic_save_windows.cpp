// Saving and the standard streams on Windows, with wide-character paths throughout.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the other Windows headers need its definitions.
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/atomic_save.h"
#include "platform/atomic_save_common.h"
#include "platform/report_error.h"
#include "platform/windows_text.h"

namespace valdoria {

using save_detail::kTemporaryAttempts;
using save_detail::SaveFailure;
using save_detail::TemporaryName;
using windows_text::ToWide;

namespace {

// The signal CatchStopSignals caught, 0 before: set by the handler, read by every thread.
std::atomic<int> stopSignal{0};

}  // namespace

namespace {

std::wstring Wide(const std::string& utf8, const std::string& path) {
  std::wstring wide;
  if (!ToWide(utf8, wide)) SaveFailure(path, "文件名不是有效的UTF-8文本");
  return wide;
}

std::string WindowsReason(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "磁盘空间不足";
    case ERROR_ACCESS_DENIED:
      return "没有写入权限";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "文件正被其他程序使用";
    case ERROR_WRITE_PROTECT:
      return "只读文件系统";
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return "文件名太长";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
      return "文件夹不存在";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "已存在";
    case ERROR_INVALID_NAME:
      return "文件名无效";
    case ERROR_NOT_READY:
      return "设备没有准备好";
    default:
      return "系统错误（错误码" + std::to_string(static_cast<unsigned long>(code)) + "）";
  }
}

constexpr std::size_t kLongestName = 255;

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// Removes the temporaries that saves in this folder left when they were killed: plain files
// (no folder, no link or other reparse point) named as TemporaryName() names them, last
// written longer than kNewTemporaryGrace ago (a save closes its temporary just before it moves
// it to its name). A save that still runs keeps its temporary open without sharing its
// deletion, so deleting it fails; the system closes it when the process ends. Whatever fails
// here is left as it is; the save itself has already succeeded. folder ends with its separator
// or is empty (the current folder).
void RemoveAbandonedTemporaries(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW((folder + L".vd*.tmp").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime;
  ::GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& time) {  // 100 ns since 1601
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  const unsigned long long grace =
      static_cast<unsigned long long>(save_detail::kNewTemporaryGrace.count()) * 10000000ull;
  do {
    constexpr DWORD kNotPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
    if ((found.dwFileAttributes & kNotPlain) != 0) continue;
    if (!save_detail::IsTemporaryName(windows_text::ToUtf8(found.cFileName))) continue;
    const unsigned long long written = ticks(found.ftLastWriteTime);
    if (ticks(nowTime) > written && ticks(nowTime) - written > grace) {
      ::DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

SaveResult SaveNewFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = Wide(path, path);
  std::size_t separator = target.size();
  while (separator > 0 && !IsSeparator(target[separator - 1]) && target[separator - 1] != L':') {
    --separator;
  }
  if (separator == target.size()) SaveFailure(path, "这不是一个文件名");
  // No Windows file system holds a name of more than 255 UTF-16 units; the system's own
  // answer to a longer one is an unrelated error (a missing file) on some of them.
  if (target.size() - separator > kLongestName) SaveFailure(path, "文件名太长");
  const std::wstring folder = target.substr(0, separator);  // with its separator, or empty

  // Anything at the name, a link included, is someone's and is left alone.
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return SaveResult::kNameTaken;
  }
  if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
    SaveFailure(path, WindowsReason(error));
  }

  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = folder + Wide(TemporaryName(), path);
    // CREATE_NEW fails on anything already there, a reparse point included. Hidden, as a
    // name starting with a dot is on POSIX; not shared, so that no one deletes it meanwhile.
    file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (const DWORD error = ::GetLastError(); error != ERROR_FILE_EXISTS) {
        SaveFailure(path, WindowsReason(error));
      }
    }
  }
  if (file == INVALID_HANDLE_VALUE) SaveFailure(path, "无法建立临时文件");
  const auto fail = [&](DWORD error, bool open) {
    if (open) ::CloseHandle(file);
    ::DeleteFileW(temporary.c_str());
    SaveFailure(path, WindowsReason(error));
  };

  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) fail(::GetLastError(), true);
    if (written == 0) fail(ERROR_WRITE_FAULT, true);
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(file)) fail(::GetLastError(), true);
  if (!::CloseHandle(file)) fail(::GetLastError(), false);
  // The statement itself is not hidden: the move keeps the attributes.
  if (!::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL)) {
    fail(::GetLastError(), false);
  }

  // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
  if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      ::DeleteFileW(temporary.c_str());
      return SaveResult::kNameTaken;
    }
    fail(error, false);
  }
  RemoveAbandonedTemporaries(folder);
  return SaveResult::kSaved;
}

// Windows syncs a file's name with the move (MOVEFILE_WRITE_THROUGH) and has no folder to sync:
// one by one.
std::vector<NewFileSaved> SaveNewFiles(std::span<const NewFile> files) {
  std::vector<NewFileSaved> results(files.size());
  for (std::size_t n = 0; n < files.size(); ++n) {
    try {
      results[n].result = SaveNewFile(files[n].path, files[n].bytes);
    } catch (const ReportError& error) {
      results[n].failure = error.what();
    }
  }
  return results;
}

void CreateFolders(const std::string& folder) {
  std::wstring wide;
  if (!ToWide(folder, wide)) {
    throw ReportError("无法建立保存计算书的文件夹“" + NativePath(folder) +
                      "”：文件夹名不是有效的UTF-8文本。");
  }
  // The reason is the first failure after which no folder could be made: the folders below it
  // then fail only because it is missing. Each code is taken at its call, before the check
  // below replaces it.
  DWORD error = 0;
  std::wstring failed;
  for (std::size_t end = 1; end <= wide.size(); ++end) {
    if (end < wide.size() && !IsSeparator(wide[end])) continue;
    const std::wstring prefix = wide.substr(0, end);
    if (::CreateDirectoryW(prefix.c_str(), nullptr)) {
      error = 0;
      continue;
    }
    const DWORD code = ::GetLastError();
    // Drive roots and the server part of a network path cannot be created, only found.
    if (IsFolder(prefix)) {
      error = 0;
    } else if (error == 0) {
      error = code;
      failed = prefix;
    }
  }
  if (IsFolder(wide)) return;
  std::string reason;
  const DWORD attributes =
      failed.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(failed.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    reason = "“" + NativePath(windows_text::ToUtf8(failed.c_str())) + "”是一个文件，不是文件夹";
  } else {
    reason = WindowsReason(error == 0 ? ERROR_PATH_NOT_FOUND : error);
  }
  throw ReportError("无法建立保存计算书的文件夹“" + NativePath(folder) + "”：" + reason + "。");
}

namespace io {

bool IsOpen(int fd) {
  const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  if (fd < 0 || fd > 2) return true;
  const HANDLE handle = ::GetStdHandle(which[fd]);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void FillClosedStandardDescriptors() {}

void IgnoreBrokenPipeSignal() {}

namespace {

// The errno of a failed _wopen; a file another program holds open without sharing it (Word
// with its document) is EBUSY, where the C library says "access denied".
int OpenError() {
  const int error = errno;
  if (error == EACCES &&
      (_doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION)) {
    return EBUSY;
  }
  return error;
}

}  // namespace

int OpenForReading(const std::string& path, int& error) {
  std::wstring wide;
  if (!ToWide(path, wide)) {
    error = EINVAL;
    return -1;
  }
  const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    error = OpenError();
    // Windows refuses to open a folder as "access denied"; say what it is.
    if (error == EACCES && IsFolder(wide)) error = EISDIR;
  }
  return fd;
}

int OpenRegularFile(const std::string& path, int& error) {
  std::wstring wide;
  if (!ToWide(path, wide)) {
    error = EINVAL;
    return -1;
  }
  // A folder, a device ("CON", "NUL") or a pipe is refused before it is opened.
  if (IsFolder(wide)) {
    error = EISDIR;
    return kNotRegularFile;
  }
  const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    error = OpenError();
    return -1;
  }
  if (!IsRegularFile(fd)) {
    ::_close(fd);
    error = 0;
    return kNotRegularFile;
  }
  return fd;
}

void Close(int fd) {
  ::_close(fd);
}

bool IsRegularFile(int fd) {
  struct _stat64 info;
  return ::_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size, int& error) {
  if (stopSignal != 0) return 0;
  const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
  const int got = ::_read(fd, buffer, chunk);
  if (got < 0) error = errno;
  return got;
}

bool WriteAll(int fd, std::string_view data, int& error) {
  while (!data.empty()) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(data.size(), 1u << 30));
    const int written = ::_write(fd, data.data(), chunk);
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void CatchStopSignals() {
  const auto handler = [](int signal) { stopSignal.store(signal); };
  std::signal(SIGINT, handler);
  std::signal(SIGTERM, handler);
}

int StopSignal() {
  return stopSignal.load();
}

void KeepFreedMemory() {}

unsigned AvailableProcessors() {
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace io

}  // namespace valdoria
