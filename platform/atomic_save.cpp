// The parts of saving that are the same on every system; the system calls are in
// atomic_save_posix.cpp and atomic_save_windows.cpp, of which the build takes one.
#include "platform/atomic_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/atomic_save_common.h"
#include "platform/report_error.h"

namespace valdoria {

namespace save_detail {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kTemporaryPrefix = ".vd";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 8;

}  // namespace

std::string TemporaryName() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                       static_cast<unsigned>(now >> 32)};
    return std::mt19937_64(seed);
  }();
  std::uint64_t bits = generator();
  std::string name(kTemporaryPrefix);
  for (std::size_t digit = 0; digit < kTemporaryDigits; ++digit, bits >>= 4) {
    name.push_back(kHex[bits & 0xF]);
  }
  return name.append(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
  return digits.find_first_not_of(kHex) == std::string_view::npos;
}

void SaveFailure(const std::string& path, const std::string& reason) {
  throw ReportError("无法保存计算书“" + NativePath(path) + "”：" + reason + "。");
}

}  // namespace save_detail

std::string NativePath(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

namespace {

// A reason in both languages.
struct Reason {
  const char* chinese;
  const char* english;
};

// nullptr for a code without a reason of its own.
const Reason* KnownReason(int code) {
  static constexpr Reason kNoSpace{"磁盘空间不足", "not enough disk space"};
  static constexpr Reason kTooLarge{"文件超过了系统允许的大小",
                                    "the file is larger than the system allows"};
  static constexpr Reason kNoPermission{"没有写入权限", "permission denied"};
  static constexpr Reason kReadOnly{"只读文件系统", "read-only file system"};
  static constexpr Reason kInUse{"文件正被其他程序使用", "the file is in use by another program"};
  static constexpr Reason kNameTooLong{"文件名太长", "file name too long"};
  static constexpr Reason kNoFolder{"文件夹不存在", "no such folder"};
  static constexpr Reason kExists{"已存在", "already exists"};
  static constexpr Reason kIsFolder{"这是一个文件夹", "it is a folder"};
  static constexpr Reason kDevice{"读写设备时出错", "input/output error"};
  static constexpr Reason kNotOpen{"文件没有打开或已关闭", "the file is not open or was closed"};
  static constexpr Reason kPipe{"接收输出的程序已经退出（管道已断开）",
                                "the program receiving the output has ended (broken pipe)"};
  static constexpr Reason kLink{"路径中有符号链接", "the path has a symbolic link"};
  static constexpr Reason kTooManyFiles{"打开的文件太多", "too many open files"};
  static constexpr Reason kNoMemory{"内存不足", "out of memory"};
  static constexpr Reason kInvalid{"参数无效", "invalid argument"};
  switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return &kNoSpace;
    case EFBIG:
      return &kTooLarge;
    case EACCES:
    case EPERM:
      return &kNoPermission;
    case EROFS:
      return &kReadOnly;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return &kInUse;
    case ENAMETOOLONG:
      return &kNameTooLong;
    case ENOENT:
    case ENOTDIR:
      return &kNoFolder;
    case EEXIST:
      return &kExists;
    case EISDIR:
      return &kIsFolder;
    case EIO:
      return &kDevice;
    case EBADF:
      return &kNotOpen;
    case EPIPE:
      return &kPipe;
#ifdef ELOOP
    case ELOOP:
      return &kLink;
#endif
    case EMFILE:
    case ENFILE:
      return &kTooManyFiles;
    case ENOMEM:
      return &kNoMemory;
    case EINVAL:
      return &kInvalid;
    default:
      return nullptr;
  }
}

}  // namespace

std::string SystemErrorReason(int code, Language language) {
  const bool english = language == Language::kEnglish;
  if (const Reason* reason = KnownReason(code)) {
    return english ? reason->english : reason->chinese;
  }
  return english ? "system error (code " + std::to_string(code) + ")"
                 : "系统错误（错误码" + std::to_string(code) + "）";
}

}  // namespace valdoria
