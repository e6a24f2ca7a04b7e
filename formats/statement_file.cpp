#include "formats/statement_file.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "formats/docx/docx_reader.h"
#include "formats/pdf/pdf_reader.h"
#include "platform/atomic_save.h"

namespace valdoria {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw StatementReadError(why);
}

std::string OpenReason(int error) {
  switch (error) {
    case ENOENT:
      return "文件不存在";
    case EACCES:
    case EPERM:
      return "没有读取权限";
    case EBUSY:
      return "文件正被其他程序使用，请先在该程序中关闭它";
    default:
      return SystemErrorReason(error);
  }
}

// The descriptor is closed on every path out.
class ReadDescriptor {
 public:
  // Takes ownership of an open descriptor; the destructor closes it unchecked, so construct it
  // only after the open has succeeded.
  explicit ReadDescriptor(int fd) : fd_(fd) {}
  ~ReadDescriptor() { io::Close(fd_); }
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The zip's end of central directory record: the last signature from which a whole record
// (its comment included) fits in the file; npos when there is none.
std::size_t ZipEndRecord(std::string_view bytes) {
  constexpr std::string_view kSignature("PK\x05\x06", 4);
  constexpr std::size_t kRecord = 22;
  constexpr std::size_t kLongestComment = 0xFFFF;
  if (bytes.size() < kRecord) return std::string_view::npos;
  const std::size_t first =
      bytes.size() > kRecord + kLongestComment ? bytes.size() - kRecord - kLongestComment : 0;
  for (std::size_t at = bytes.rfind(kSignature); at != std::string_view::npos && at >= first;
       at = at == 0 ? std::string_view::npos : bytes.rfind(kSignature, at - 1)) {
    if (at + kRecord <= bytes.size()) return at;
  }
  return std::string_view::npos;
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  }
  return value;
}

// Whether the record at `end` leads to a central directory: its offset, as written or as
// counted back from the record (a zip with bytes before it), starts a directory entry.
bool LeadsToCentralDirectory(std::string_view bytes, std::size_t end) {
  constexpr std::string_view kEntry("PK\x01\x02", 4);
  const std::uint32_t size = Le32(bytes, end + 12);
  const std::uint32_t offset = Le32(bytes, end + 16);
  const auto entryAt = [&](std::size_t at) {
    return at + kEntry.size() <= end && bytes.substr(at, kEntry.size()) == kEntry;
  };
  return entryAt(offset) || (size <= end && entryAt(end - size));
}

// Why a file is two formats at once, or "" when it is one. A PDF reader finds "%PDF-" within
// the first 1024 bytes and the cross-reference from the end; a zip reader finds the central
// directory from the end: a file both can read shows one thing in a PDF reader and another in a
// word processor.
std::string TwoFormats(std::string_view bytes) {
  if (bytes.starts_with("PK")) {
    if (bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos) {
      return "文件既是zip压缩包，又以PDF文件的开头（%PDF-）开始，不予校核";
    }
    const std::size_t end = ZipEndRecord(bytes);
    if (end != std::string_view::npos) {
      const std::string_view tail = bytes.substr(end);
      if (tail.find("startxref") != std::string_view::npos ||
          tail.find("trailer") != std::string_view::npos) {
        return "文件既是zip压缩包，其结尾又有PDF文件的交叉引用（startxref或trailer），不予校核";
      }
    }
    return {};
  }
  if (LooksLikePdf(bytes)) {
    const std::size_t end = ZipEndRecord(bytes);
    if (end != std::string_view::npos && LeadsToCentralDirectory(bytes, end)) {
      return "文件既是PDF文件，又是zip压缩包（含有zip的目录），不予校核";
    }
  }
  return {};
}

}  // namespace

StatementFileContents ReadStatementData(std::string_view bytes, const StatementReadLimits& limits) {
  if (bytes.size() > limits.fileBytes) Refuse("文件过大，不像是计算书");
  if (const std::string twice = TwoFormats(bytes); !twice.empty()) Refuse(twice);
  if (bytes.starts_with("PK")) return ReadStatementBytes(bytes, limits);
  if (LooksLikePdf(bytes)) return ReadPdfStatementBytes(bytes, limits);
  Refuse("文件既不是Word文档（.docx），也不是PDF文件");
}

StatementFileContents ReadStatementFile(const std::string& pathUtf8,
                                        const StatementReadLimits& limits) {
  int error = 0;
  const int fd = io::OpenRegularFile(pathUtf8, error);
  // Tested before fd < 0 so that this result gets its own message.
  if (fd == io::kNotRegularFile) {
    Refuse(error == EISDIR ? "这是一个文件夹，不是文件"
                           : "这不是普通文件（而是管道、设备或套接字），不予读取");
  }
  if (fd < 0) Refuse("无法打开文件（" + OpenReason(error) + "）");
  const ReadDescriptor file(fd);
  // At most one byte beyond the limit, whatever the file claims.
  std::string bytes;
  // With the default limit, 16777216 bytes pass; a larger file stops at 16777217 and
  // ReadStatementData refuses it.
  const std::size_t wanted = limits.fileBytes + 1;
  char buffer[64 * 1024];
  while (bytes.size() < wanted) {
    const std::ptrdiff_t got =
        io::ReadSome(file.get(), buffer, std::min(sizeof buffer, wanted - bytes.size()), error);
    if (got < 0) Refuse("无法读取文件（" + SystemErrorReason(error) + "）");
    // The request is at least one byte here, so zero means end of file.
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return ReadStatementData(bytes, limits);
}

}  // namespace valdoria
