// Saving a finished statement and showing it to the user.
//
// StatementStore writes "<title>-YYYYMMDD-HHMMSS.docx" (local time), or with a vessel's tag
// "<tag>-<title>-YYYYMMDD-HHMMSS.docx", into a folder, by default the user's documents folder's
// "计算书", created when missing. An existing file is never
// overwritten: "-2", "-3", … are added. Every file is written by SaveNewFile (atomic_save.h):
// whole or not at all, published by an operation that cannot replace a file, so two
// statements saved at once cannot take the same name, and a failure leaves nothing behind.
// The saved file is then handed to a StatementOpener (the desktop's default application for
// .docx, in the windows).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/report_error.h"

namespace valdoria {

// Where a finished statement goes at CloseReport.
class StatementTarget {
 public:
  virtual ~StatementTarget() = default;
  // Writes the file; returns its path (UTF-8). title: "气体计算书" or "液化气体计算书"; bytes:
  // the whole file in the writer's format. ReportError on failure, and then nothing is left
  // behind.
  virtual std::string Save(const std::string& title, const std::string& bytes) = 0;
  // Shows the saved file to the user; ReportError naming the path on failure.
  virtual void Open(const std::string& path) = 0;
};

class StatementOpener {
 public:
  virtual ~StatementOpener() = default;
  // Shows the file; ReportError whose description names the path on failure.
  virtual void Open(const std::string& path) = 0;
};

// The default folder for statements: <documents>/计算书 (UTF-8). Empty when there is no
// trustworthy documents folder (HOME unset, empty or relative, and no existing absolute
// documents folder): a store on it then fails each save with a message saying so, and no
// folder is ever made at the file-system root or below the working directory.
std::string DefaultStatementFolder();

// The most characters a name prefix keeps.
inline constexpr int kLongestNamePrefix = 64;
// A file name holds 255 units of its file system: bytes of UTF-8 on POSIX, UTF-16 units on
// Windows. A name is kept within 255 bytes of UTF-8 on both, the tighter limit (a character
// never has more UTF-16 units than bytes), because a Windows statement folder may be a share
// on a POSIX server, or the program may run under Wine, where the host's limit holds. The rest
// of a statement's name ("-", the longest title, "-YYYYMMDD-HHMMSS", a copy number "-9999" and
// the extension) takes at most kNameRoomForTheRest of them; the prefix keeps the others.
inline constexpr int kNameRoomForTheRest = 64;
inline constexpr int kLongestNamePrefixUnits = 255 - kNameRoomForTheRest;

// The length of a file name (UTF-8) in the units counted against those limits: its bytes.
std::size_t FileNameUnits(std::string_view utf8);

// Text typed by the user (a vessel's tag, "V-1201") made safe as the start of a file name on
// Windows and POSIX alike (UTF-8 in and out). It is first normalised as a typed box is
// (NormalizeTypedText, calc/numbers/typed_text.h: invisible format characters dropped,
// full-width digits made ASCII); then what Windows forbids in a name (\ / : * ? " < > |),
// control characters and the bidirectional controls that would show the name's characters in
// another order are each replaced by "_"; leading blanks and trailing dots and blanks are
// trimmed (Windows drops them); the name is cut, at a whole character, to kLongestNamePrefix
// characters and kLongestNamePrefixUnits units; and a name that Windows reserves for a device
// (CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM1–COM9 and LPT1–LPT9, and COM and LPT with
// the superscript digits ¹ ² ³; in any case, also before a dot: "con.1", "LPT³.a") gets "_"
// after its reserved part. Empty when nothing is left.
std::string SafeNamePrefix(std::string_view text);

class StatementStore : public StatementTarget {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // opener nullptr: saved files are not opened. clock: the time of the file name.
  explicit StatementStore(std::string folder = DefaultStatementFolder(),
                          StatementOpener* opener = nullptr, Clock clock = {});

  // Names start "<prefix>-" from now on: SafeNamePrefix(tag); an empty one (the default)
  // leaves names as "<title>-YYYYMMDD-HHMMSS".
  void SetNamePrefix(std::string_view tag) { prefix_ = SafeNamePrefix(tag); }
  // The file name's extension, with its dot; ".docx" unless set (".pdf" for a PDF statement).
  void SetExtension(std::string extension) { extension_ = std::move(extension); }
  // The time of the names from now on (the Word and the PDF file of one click share it).
  void SetClock(Clock clock) {
    if (clock) clock_ = std::move(clock);
  }
  const std::string& folder() const { return folder_; }

  std::string Save(const std::string& title, const std::string& bytes) override;
  void Open(const std::string& path) override;

 private:
  std::string folder_;
  StatementOpener* opener_;
  Clock clock_;
  std::string prefix_;
  std::string extension_ = ".docx";
};

// One given file, written by SaveNewFile and only when nothing stands at its path yet (a
// statement never replaces a file, nor follows a link there); nothing is opened (the command
// line's --report, and 另存为… to the path the user chose).
class StatementFile : public StatementTarget {
 public:
  explicit StatementFile(std::string path) : path_(std::move(path)) {}
  std::string Save(const std::string& title, const std::string& bytes) override;
  void Open(const std::string&) override {}

 private:
  std::string path_;
};

// StatementFile(path).Save for each file, in order, saved together (SaveNewFiles): for each,
// the description of its failure (its name taken included), empty when it was saved.
std::vector<std::string> SaveStatementFiles(std::span<const NewFile> files);

}  // namespace valdoria
