// The command line's input and output, every read and write checked.
//
// Output goes through a ByteSink: a failed write (a full disk, a closed descriptor, a reader
// that went away) is an OutputError, which ends the run with status 1, never a silent exit 0.
// Input comes from a ByteSource; a read that fails (a folder given as the input, an I/O error,
// a closed standard input) is an InputError, status 2, never a silent end of input. LineReader
// cuts a source into lines without ever holding more than one line of at most `limit` bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace valdoria::cli {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // All of it, or OutputError.
  virtual void Write(std::string_view bytes) = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // What is available, up to size bytes, waiting until something is; 0 at the end. InputError
  // when the read fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // True when the data comes from a regular file; otherwise (a pipe, a terminal) someone may
  // be waiting for the answer to what was sent so far.
  virtual bool regularFile() const = 0;
  // Whether a Read now would return at once, with data or at the end, instead of waiting for
  // the other side. False when that cannot be told: the caller then takes it for a wait.
  virtual bool Ready() { return false; }
};

// Standard output, unbuffered (callers write whole pieces).
class StdoutSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override;
};

// Standard input, or a file opened by name.
class DescriptorSource final : public ByteSource {
 public:
  // Standard input.
  DescriptorSource();
  // The file; InputError when it cannot be opened.
  explicit DescriptorSource(const std::string& path);
  ~DescriptorSource() override;
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override;
  bool regularFile() const override { return regular_; }
  // A pipe or a socket holding data or closed by its writer (on Windows a pipe holding data);
  // a terminal with a typed line (on Windows never a console).
  bool Ready() override;

 private:
  int fd_;
  bool owned_;
  bool regular_;
  std::string name_;  // for messages: standard input or the quoted path, in the language
};

// Before anything else runs: a closed standard output is an OutputError (every command writes
// to it); closed standard input and error get the null device, so that no file opened later
// takes their place; a broken pipe becomes a write error instead of a silent death.
void CheckStandardStreams();
// Whether standard input was open when the program started.
bool StandardInputWasOpen();

class LineReader {
 public:
  enum class Kind { kLine, kTooLong, kEnd };

  // limit: the longest line kept, in bytes, without its line feed.
  LineReader(ByteSource& source, std::size_t limit);

  // The next line, without its line feed, valid until the next call; kTooLong for a line
  // over the limit (read and dropped), kEnd at the end of the input. InputError from the
  // source passes through.
  Kind Next(std::string_view& line);

  // Called before a read from a source that is not a regular file when the read would wait
  // (no input is ready), so that what is pending goes out before the program waits for more.
  // Input that is ready is read on without the call: a pipe that a fast writer keeps full is
  // read like a file.
  void OnWait(std::function<void()> hook) { onWait_ = std::move(hook); }

 private:
  bool Fill();  // reads more after end_; false at the end of the input

  ByteSource& source_;
  std::size_t limit_;
  std::string buffer_;
  std::size_t begin_ = 0;  // the unread part is buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no line feed
  bool atEnd_ = false;
  std::function<void()> onWait_;
};

}  // namespace valdoria::cli
