#include "cli/batch/stream_io.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// clang-format off
#include <windows.h>
#include <io.h>
// clang-format on
#else
#include <fcntl.h>
#include <poll.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/cases/case_support.h"
#include "cli/language.h"
#include "platform/atomic_save.h"

namespace valdoria::cli {

namespace {

constexpr std::size_t kChunk = 1 << 16;

bool stdinWasOpen = true;

// The reason of a failed read or write in the language of the messages.
std::string Reason(int error) {
  return SystemErrorReason(error, SpeaksChinese() ? Language::kChinese : Language::kEnglish);
}

std::string CannotWriteStdout(const std::string& reason) {
  return Say("cannot write to standard output: " + reason + ".",
             "无法写入标准输出：" + reason + "。");
}

}  // namespace

void StdoutSink::Write(std::string_view bytes) {
  int error = 0;
  if (!io::WriteAll(io::kStdout, bytes, error)) {
    throw OutputError(CannotWriteStdout(Reason(error)));
  }
}

void CheckStandardStreams() {
  stdinWasOpen = io::IsOpen(io::kStdin);
  io::FillClosedStandardDescriptors();
  io::IgnoreBrokenPipeSignal();
  if (!io::IsOpen(io::kStdout)) {
    throw OutputError(CannotWriteStdout(Say("standard output is closed", "标准输出已关闭")));
  }
}

bool StandardInputWasOpen() {
  return stdinWasOpen;
}

DescriptorSource::DescriptorSource()
    : fd_(io::kStdin), owned_(false), name_(Say("standard input", "标准输入")) {
  if (!stdinWasOpen) {
    throw InputError(Say("cannot read standard input: standard input is closed.",
                         "无法读取标准输入：标准输入已关闭。"));
  }
  regular_ = io::IsRegularFile(fd_);
#ifdef __linux__
  // A pipe holds 64 KiB by default, so a writer that could run ahead waits for each read; one
  // of 1 MiB (what an unprivileged process may ask for) lets it run ahead. Anything that is
  // not a pipe refuses, and a refusal leaves the pipe as it was.
  if (!regular_) ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
#endif
}

namespace {

// A file's name as messages quote it.
std::string QuotedName(const std::string& path) {
  const std::string shown = EscapeControls(NativePath(path));
  std::string english = "\"";
  english += shown;
  english += '"';
  return Say(english, "“" + shown + "”");
}

}  // namespace

DescriptorSource::DescriptorSource(const std::string& path)
    : owned_(true), name_(QuotedName(path)) {
  int error = 0;
  fd_ = io::OpenForReading(path, error);
  if (fd_ < 0) {
    const std::string reason = error == ENOENT ? Say("no such file", "文件不存在") : Reason(error);
    throw InputError(Say("cannot read " + name_ + ": " + reason + ".",
                         "无法读取" + name_ + "：" + reason + "。"));
  }
  regular_ = io::IsRegularFile(fd_);
}

bool DescriptorSource::Ready() {
#ifdef _WIN32
  // Only a pipe can be asked without taking anything from it; a console or anything else is
  // taken to wait.
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_PIPE) return false;
  DWORD available = 0;
  return ::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0;
#else
  pollfd entry{};
  entry.fd = fd_;
  entry.events = POLLIN;
  // Any event means the read returns at once: data, the end (POLLHUP) or a failure.
  return ::poll(&entry, 1, 0) > 0 && entry.revents != 0;
#endif
}

DescriptorSource::~DescriptorSource() {
  if (owned_) io::Close(fd_);
}

std::size_t DescriptorSource::Read(char* buffer, std::size_t size) {
  int error = 0;
  const std::ptrdiff_t got = io::ReadSome(fd_, buffer, size, error);
  if (got < 0) {
    const std::string reason = Reason(error);
    throw InputError(Say("cannot read " + name_ + ": " + reason + ".",
                         "无法读取" + name_ + "：" + reason + "。"));
  }
  return static_cast<std::size_t>(got);
}

LineReader::LineReader(ByteSource& source, std::size_t limit)
    : source_(source), limit_(limit), buffer_(kChunk, '\0') {}

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < kChunk) {
    // At most the limit, one line feed and one chunk: a longer line is dropped, not kept.
    buffer_.resize(std::min(std::max(buffer_.size() * 2, end_ + kChunk), limit_ + 1 + kChunk));
  }
  if (onWait_ && !source_.regularFile() && !source_.Ready()) onWait_();
  const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += got;
  return true;
}

LineReader::Kind LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* feed = std::memchr(start + scanned_, '\n', available - scanned_);
    if (feed != nullptr) {
      const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
      begin_ += length + 1;
      scanned_ = 0;
      if (length > limit_) return Kind::kTooLong;
      line = std::string_view(start, length);
      return Kind::kLine;
    }
    scanned_ = available;
    if (available > limit_) break;  // too long: drop it, below
    if (!Fill()) {
      if (available == 0) return Kind::kEnd;
      line = std::string_view(buffer_.data() + begin_, available);
      begin_ = end_;
      scanned_ = 0;
      return Kind::kLine;
    }
  }
  // Drop the rest of the line as it comes, up to and including its line feed.
  begin_ = end_ = scanned_ = 0;
  while (Fill()) {
    const void* feed = std::memchr(buffer_.data(), '\n', end_);
    if (feed != nullptr) {
      begin_ = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer_.data()) + 1;
      return Kind::kTooLong;
    }
    end_ = 0;
  }
  return Kind::kTooLong;
}

}  // namespace valdoria::cli
