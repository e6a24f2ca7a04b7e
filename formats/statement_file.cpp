/*
 * Loads a statement from a path or from bytes already in memory and hands it to the .docx or PDF
 * reader. The path route opens the file, reads it into a bounded buffer, then joins the in-memory
 * route, so size and format are judged in one place. Refusals made here are thrown as
 * StatementReadError.
 */
#include "formats/statement_file.h"

#include <cerrno>

#include "formats/docx_reader.h"
#include "formats/pdf_reader.h"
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

}  // namespace

StatementFileContents ReadStatementData(std::string_view bytes, const StatementReadLimits& limits) {
  if (bytes.size() > limits.fileBytes) Refuse("文件过大，不像是计算书");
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
