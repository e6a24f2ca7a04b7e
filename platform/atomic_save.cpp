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
  throw ReportError("无法保存计算书“" + Shown(path) + "”：" + reason + "。");
}

}  // namespace save_detail

std::string Shown(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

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

}  // namespace valdoria
