// Writing a statement file whole or not at all, and the few other operating-system calls the
// program makes on files and standard streams. The POSIX half is atomic_save_posix.cpp, the
// Windows half atomic_save_windows.cpp; everything else goes through these functions.
//
// SaveNewFile writes the bytes to a temporary file in the target folder (created exclusively,
// never through a symbolic link, with a name short enough that any final name that fits the
// folder still fits), checks every write, syncs it, and only then publishes it under the final
// name with an operation that cannot replace a file (a no-replace rename or a hard link on
// POSIX, a move without replace on Windows), then syncs the folder. No placeholder ever
// stands under the final name, so a kill at any moment leaves either nothing or the whole file
// there (at worst a stray temporary, hidden, named ".vd<8 hex digits>.tmp"). Every failure
// removes the temporary, and a successful save removes the temporaries that killed saves left
// in its folder: a save holds its temporary (a lock on POSIX, the file kept open without
// sharing its deletion on Windows) until it is published, the system lets go when the process
// ends, and a temporary nobody holds is removed (save_detail::kNewTemporaryGrace). Only
// regular files of this user with the temporaries' names, never a link.
//
// Paths are UTF-8 (wide paths on Windows). Failure descriptions are in the program's language
// and name the file and the reason, e.g. "无法保存计算书“/a/b.docx”：磁盘空间不足。".
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdoria {

enum class SaveResult {
  kSaved,
  kNameTaken,  // something (a file, a folder, a symbolic link, even a dangling one) already
               // stands at the path; it was left untouched and nothing was written
};

// Writes `bytes` as a new file at `path`. ReportError for any failure but a taken name.
SaveResult SaveNewFile(const std::string& path, std::string_view bytes);

struct NewFile {
  std::string path;
  std::string_view bytes;
};
struct NewFileSaved {
  SaveResult result = SaveResult::kSaved;
  std::string failure;  // the description SaveNewFile's ReportError would give; empty when none
};

// SaveNewFile for each file, in order, as durable as one by one when it returns: each file's
// bytes are synced before it is published, and each folder is synced after its files are
// published and before this returns. Where the system allows (POSIX), a folder is synced once
// for the files saved together rather than once each, and their bytes are all written before
// the first is synced. Of two files of one path the first is saved and the second finds the
// name taken. A failure of one file's save is that file's alone, except a folder that cannot be
// synced: every file just published in it is taken back and fails with that reason.
std::vector<NewFileSaved> SaveNewFiles(std::span<const NewFile> files);

// A path as the user reads it in a message: with the system's separators (backslashes on
// Windows, where a path may have been put together with slashes).
std::string NativePath(std::string path);

// Creates the folder and its missing parents. ReportError naming the folder and the reason.
void CreateFolders(const std::string& folder);

// The language of a reason: the windows speak Chinese; the command line also English.
enum class Language { kChinese, kEnglish };

// The reason of an errno value (as the io functions below report them) in the program's
// language: "磁盘空间不足", "没有写入权限", "只读文件系统", "文件名太长", "文件夹不存在",
// "已存在", …; in English "not enough disk space", "permission denied", …; never the
// system's untranslated text.
std::string SystemErrorReason(int code, Language language = Language::kChinese);

// Unbuffered reads and writes on file descriptors, for the command line's standard streams and
// input files. Each returns false (or −1) with the system error code in `error`.
namespace io {

inline constexpr int kStdin = 0;
inline constexpr int kStdout = 1;
inline constexpr int kStderr = 2;

// Whether descriptor fd is open.
bool IsOpen(int fd);
// Puts the null device on descriptors 0 and 2 when they are closed, so that no file the
// program opens later takes their place (a statement must never receive stray output).
void FillClosedStandardDescriptors();
// A broken pipe becomes an ordinary write error (EPIPE) instead of ending the process.
void IgnoreBrokenPipeSignal();
// Opens a file for reading; −1 on failure.
int OpenForReading(const std::string& path, int& error);
// What OpenRegularFile returns for a path that is no regular file (`error` is EISDIR for a
// folder, 0 otherwise).
inline constexpr int kNotRegularFile = -2;
// Opens a regular file for reading without ever waiting: a FIFO without a writer, a device or
// a socket gives kNotRegularFile and is closed again at once. −1 on failure.
int OpenRegularFile(const std::string& path, int& error);
void Close(int fd);
// Whether fd is a regular file (else a pipe, a terminal, a socket, a device…).
bool IsRegularFile(int fd);
// Reads what is available, up to size bytes, waiting only until something is: the count, 0 at
// the end of the input, −1 on failure.
std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size, int& error);
// Writes all of it, retrying partial writes.
bool WriteAll(int fd, std::string_view data, int& error);

// From now on SIGINT and SIGTERM do not end the process: StopSignal() then returns the signal
// (0 before), and a read from standard input or a file returns the end of the input.
void CatchStopSignals();
int StopSignal();
// From now on memory freed is kept for the next allocation rather than given back to the
// system at once, for a process that makes many statements: each one's compression takes and
// frees buffers of a quarter megabyte, and handing those back every time (a thread's heap
// trimmed, a large block unmapped) costs more than making the statement. Where the C library
// has no such setting, nothing changes.
void KeepFreedMemory();
// The processors this process may run on (its affinity mask where the system has one), ≥ 1.
unsigned AvailableProcessors();

}  // namespace io

}  // namespace valdoria
