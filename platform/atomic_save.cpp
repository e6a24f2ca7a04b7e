// The one file that talks to the operating system directly: POSIX below, Windows in the
// _WIN32 branches (wide-character paths throughout).
#include "platform/atomic_save.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/report_error.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
#endif

namespace valdoria {

namespace {

// ".vd" + 8 hex digits + ".tmp": 15 bytes, so any final name that fits a folder leaves room.
std::string TemporaryName() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                       static_cast<unsigned>(now >> 32)};
    return std::mt19937_64(seed);
  }();
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t bits = generator();
  std::string name = ".vd";
  for (int digit = 0; digit < 8; ++digit, bits >>= 4) name.push_back(kHex[bits & 0xF]);
  return name + ".tmp";
}

constexpr int kTemporaryAttempts = 100;

[[noreturn]] void SaveFailure(const std::string& path, const std::string& reason) {
  throw ReportError("无法保存计算书“" + path + "”：" + reason + "。");
}

}  // namespace

std::string SystemErrorReason(int code) {
  switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "磁盘空间不足";
    case EFBIG:
      return "文件超过了系统允许的大小";
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case EROFS:
      return "只读文件系统";
    case ENAMETOOLONG:
      return "文件名太长";
    case ENOENT:
    case ENOTDIR:
      return "文件夹不存在";
    case EEXIST:
      return "已存在";
    case EISDIR:
      return "这是一个文件夹";
    case EIO:
      return "读写设备时出错";
    case EBADF:
      return "文件没有打开或已关闭";
    case EPIPE:
      return "接收输出的程序已经退出（管道已断开）";
#ifdef ELOOP
    case ELOOP:
      return "路径中有符号链接";
#endif
    case EMFILE:
    case ENFILE:
      return "打开的文件太多";
    case ENOMEM:
      return "内存不足";
    case EINVAL:
      return "参数无效";
    default:
      return "系统错误（错误码" + std::to_string(code) + "）";
  }
}

#ifndef _WIN32

namespace {

// The descriptor is closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; the close's own error code (0 when it succeeded).
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    // After EINTR the descriptor is gone on Linux; it is not retried.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

bool WriteWhole(int fd, std::string_view data, int& error) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (written == 0) {
      error = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Moves temporary to name in the same folder unless name exists: 0, EEXIST, or the error.
int PublishWithoutReplacing(int dir, const char* temporary, const char* name) {
#if defined(__linux__) && defined(SYS_renameat2)
  constexpr unsigned kRenameNoReplace = 1;  // RENAME_NOREPLACE
  if (::syscall(SYS_renameat2, dir, temporary, dir, name, kRenameNoReplace) == 0) return 0;
  // Kernels and file systems without the flag answer EINVAL or ENOSYS; the hard link below
  // cannot replace a file either.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
#endif
  if (::linkat(dir, temporary, dir, name, 0) != 0) return errno;
  ::unlinkat(dir, temporary, 0);
  return 0;
}

}  // namespace

SaveResult SaveNewFile(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") SaveFailure(path, "这不是一个文件名");

  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) SaveFailure(path, SystemErrorReason(errno));
  Descriptor dir(dirFd);

  // Anything at the name, a dangling link included, is someone's and is left alone.
  struct stat existing;
  if (::fstatat(dir.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    return SaveResult::kNameTaken;
  }
  if (errno != ENOENT) SaveFailure(path, SystemErrorReason(errno));

  std::string temporary;
  int fileFd = -1;
  for (int attempt = 0; attempt < kTemporaryAttempts && fileFd < 0; ++attempt) {
    temporary = TemporaryName();
    fileFd = ::openat(dir.get(), temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fileFd < 0 && errno != EEXIST) SaveFailure(path, SystemErrorReason(errno));
  }
  if (fileFd < 0) SaveFailure(path, "无法建立临时文件");
  Descriptor file(fileFd);
  const auto fail = [&](int error) {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    SaveFailure(path, SystemErrorReason(error));
  };

  int error = 0;
  if (!WriteWhole(file.get(), bytes, error)) fail(error);
  if (::fsync(file.get()) != 0 && errno != EINVAL) fail(errno);
  struct stat written;
  if (::fstat(file.get(), &written) != 0) fail(errno);
  if (const int closed = file.Close(); closed != 0) fail(closed);

  const int published = PublishWithoutReplacing(dir.get(), temporary.c_str(), name.c_str());
  if (published == EEXIST) {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    return SaveResult::kNameTaken;
  }
  if (published != 0) fail(published);

  // The name must reach the disk too; a folder that cannot say so takes the file back, so
  // that a failure never leaves a file behind. (Some file systems cannot sync a folder:
  // EINVAL, and then there is nothing more to do.)
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
    const int syncError = errno;
    struct stat now;
    if (::fstatat(dir.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_ino == written.st_ino && now.st_dev == written.st_dev) {
      ::unlinkat(dir.get(), name.c_str(), 0);
    }
    SaveFailure(path, SystemErrorReason(syncError));
  }
  return SaveResult::kSaved;
}

void CreateFolders(const std::string& folder) {
  const auto isFolder = [](const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  };
  int error = 0;
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string prefix = folder.substr(0, end);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0) {
      const int made = errno;
      if (!isFolder(prefix)) {
        error = made == EEXIST ? ENOTDIR : made;
        break;
      }
    }
    if (end == std::string::npos) break;
  }
  if (error == 0 && isFolder(folder)) return;
  throw ReportError("无法建立保存计算书的文件夹“" + folder + "”：" +
                    SystemErrorReason(error == 0 ? ENOTDIR : error) + "。");
}

namespace io {

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

void FillClosedStandardDescriptors() {
  for (int fd : {kStdin, kStderr}) {
    if (IsOpen(fd)) continue;
    const int null = ::open("/dev/null", fd == kStdin ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

void IgnoreBrokenPipeSignal() {
  std::signal(SIGPIPE, SIG_IGN);
}

int OpenForReading(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) error = errno;
  return fd;
}

void Close(int fd) {
  ::close(fd);
}

bool IsRegularFile(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size, int& error) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

bool WriteAll(int fd, std::string_view data, int& error) {
  return WriteWhole(fd, data, error);
}

}  // namespace io

#else  // _WIN32

namespace {

// UTF-8 → UTF-16; false when the text is not UTF-8.
bool ToWide(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                               length) == length;
}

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
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "没有写入权限";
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

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

}  // namespace

SaveResult SaveNewFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = Wide(path, path);
  std::size_t separator = target.size();
  while (separator > 0 && !IsSeparator(target[separator - 1]) && target[separator - 1] != L':') {
    --separator;
  }
  if (separator == target.size()) SaveFailure(path, "这不是一个文件名");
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
    // CREATE_NEW fails on anything already there, a reparse point included.
    file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
      SaveFailure(path, WindowsReason(::GetLastError()));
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

  // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
  if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      ::DeleteFileW(temporary.c_str());
      return SaveResult::kNameTaken;
    }
    fail(error, false);
  }
  return SaveResult::kSaved;
}

void CreateFolders(const std::string& folder) {
  std::wstring wide;
  if (!ToWide(folder, wide)) {
    throw ReportError("无法建立保存计算书的文件夹“" + folder + "”：文件夹名不是有效的UTF-8文本。");
  }
  const auto isFolder = [](const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  };
  DWORD error = 0;
  for (std::size_t end = 1; end <= wide.size(); ++end) {
    if (end < wide.size() && !IsSeparator(wide[end])) continue;
    const std::wstring prefix = wide.substr(0, end);
    // Drive roots and the server part of a network path cannot be created, only found.
    if (!::CreateDirectoryW(prefix.c_str(), nullptr) && !isFolder(prefix)) {
      error = ::GetLastError();
    } else {
      error = 0;
    }
  }
  if (isFolder(wide)) return;
  throw ReportError("无法建立保存计算书的文件夹“" + folder + "”：" +
                    WindowsReason(error == 0 ? ERROR_PATH_NOT_FOUND : error) + "。");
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

int OpenForReading(const std::string& path, int& error) {
  std::wstring wide;
  if (!ToWide(path, wide)) {
    error = EINVAL;
    return -1;
  }
  const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) error = errno;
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

}  // namespace io

#endif  // _WIN32

}  // namespace valdoria
