// Saving and the standard streams on POSIX systems (Linux, the BSDs, macOS).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/atomic_save.h"
#include "platform/atomic_save_common.h"
#include "platform/report_error.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <atomic>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace valdoria {

using save_detail::kTemporaryAttempts;
using save_detail::SaveFailure;
using save_detail::TemporaryName;

namespace {

// The signal CatchStopSignals caught, 0 before: set by the handler, read by every thread.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "stored from a signal handler");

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
  // Takes fd in place of the one held, which must be none.
  void Reset(int fd) { fd_ = fd; }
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

// Takes the lock that shows a temporary's save is alive; false when another holds it or the
// file system has no locks.
bool Lock(int fd, bool wait) {
  for (;;) {
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Removes the temporary `name` (whose fstatat gave `seen`) if it belongs to a save that has
// ended without publishing it: its lock is free (the system frees it with the process that held
// it). A save locks its temporary before it writes a byte, so an empty one whose lock is free may
// be one just created: it is left for kNewTemporaryGrace.
bool RemoveIfAbandoned(int dir, const char* name, const struct stat& seen,
                       std::chrono::system_clock::time_point now) {
  if (seen.st_size == 0 && now - std::chrono::system_clock::from_time_t(seen.st_mtime) <=
                               save_detail::kNewTemporaryGrace) {
    return false;
  }
  const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  Descriptor file(fd);
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || opened.st_ino != seen.st_ino || opened.st_dev != seen.st_dev) {
    return false;
  }
  if (!Lock(fd, false)) return false;
  // Removed while the lock is held, and only if the name still stands for the file locked.
  struct stat standing;
  return ::fstatat(dir, name, &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
         standing.st_ino == seen.st_ino && standing.st_dev == seen.st_dev &&
         ::unlinkat(dir, name, 0) == 0;
}

// Removes the temporaries that saves in this folder left when they were killed: regular files
// of this user named as TemporaryName() names them whose save has ended. Never a
// link, never another name, never a temporary whose save still runs. Whatever fails here is
// left as it is; the save itself has already succeeded.
void RemoveAbandonedTemporaries(int dir) {
  const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* const list = ::fdopendir(listFd);
  if (list == nullptr) {
    ::close(listFd);
    return;
  }
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = ::readdir(list)) {
    if (!save_detail::IsTemporaryName(entry->d_name)) continue;
    struct stat info;
    if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    RemoveIfAbandoned(dir, entry->d_name, info, now);
  }
  ::closedir(list);
}

}  // namespace

namespace {

// The syncs that wait at once, at most.
constexpr std::size_t kSyncsAtOnce = 8;

// One file of SaveNewFiles on its way: each step below takes those still going on and either
// moves them on or ends them (saved, name taken, or failed with the reason).
struct Saving {
  const NewFile* file = nullptr;
  std::string name;
  std::string temporary;
  Descriptor dir{-1};
  Descriptor handle{-1};
  Descriptor lock{-1};
  struct stat written {};
  bool going = false;  // has a temporary that is still to be published
  bool published = false;
  NewFileSaved* result = nullptr;

  // Ends the save with SaveFailure's description, the temporary removed when there is one.
  void Fail(const std::string& reason) {
    if (!temporary.empty() && going) ::unlinkat(dir.get(), temporary.c_str(), 0);
    going = false;
    try {
      SaveFailure(file->path, reason);
    } catch (const ReportError& error) {
      result->failure = error.what();
    }
  }
};

// Everything up to the bytes written to a locked temporary; false when the save ended.
bool Begin(Saving& s) {
  const std::string& path = s.file->path;
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  s.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (s.name.empty() || s.name == "." || s.name == "..") {
    s.Fail("这不是一个文件名");
    return false;
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    s.Fail(SystemErrorReason(errno));
    return false;
  }
  s.dir.Reset(dirFd);
  // Anything at the name, a dangling link included, is someone's and is left alone.
  struct stat existing;
  if (::fstatat(s.dir.get(), s.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    s.result->result = SaveResult::kNameTaken;
    return false;
  }
  if (errno != ENOENT) {
    s.Fail(SystemErrorReason(errno));
    return false;
  }
  int fileFd = -1;
  for (int attempt = 0; attempt < kTemporaryAttempts && fileFd < 0; ++attempt) {
    s.temporary = TemporaryName();
    fileFd = ::openat(s.dir.get(), s.temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fileFd < 0 && errno != EEXIST) {
      s.Fail(SystemErrorReason(errno));
      return false;
    }
  }
  if (fileFd < 0) {
    s.Fail("无法建立临时文件");
    return false;
  }
  s.handle.Reset(fileFd);
  s.going = true;
  // Locked while this save lives, until it is published: a second descriptor of the same
  // open file keeps the lock once the first is closed (and its close checked).
  // On a file system without locks the remover cannot take one either, and leaves it.
  Lock(s.handle.get(), true);
  const int lockFd = ::fcntl(s.handle.get(), F_DUPFD_CLOEXEC, 0);
  if (lockFd < 0) {
    s.Fail(SystemErrorReason(errno));
    return false;
  }
  s.lock.Reset(lockFd);
  int error = 0;
  if (!WriteWhole(s.handle.get(), s.file->bytes, error)) {
    s.Fail(SystemErrorReason(error));
    return false;
  }
#if defined(__linux__)
  // The bytes start for the disk now, so that the syncs of the files saved together find them
  // there: the first sync then commits them all at once. Only a hint; the sync below decides.
  ::sync_file_range(s.handle.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return true;
}

// The temporary's bytes on the disk, and its descriptor closed (the lock stays).
void Sync(Saving& s) {
  if (::fsync(s.handle.get()) != 0 && errno != EINVAL) return s.Fail(SystemErrorReason(errno));
  if (::fstat(s.handle.get(), &s.written) != 0) return s.Fail(SystemErrorReason(errno));
  if (const int closed = s.handle.Close(); closed != 0) return s.Fail(SystemErrorReason(closed));
}

void Publish(Saving& s) {
  const int published = PublishWithoutReplacing(s.dir.get(), s.temporary.c_str(), s.name.c_str());
  if (published == EEXIST) {
    ::unlinkat(s.dir.get(), s.temporary.c_str(), 0);
    s.going = false;
    s.result->result = SaveResult::kNameTaken;
    return;
  }
  if (published != 0) return s.Fail(SystemErrorReason(published));
  s.going = false;
  s.published = true;
}

// Syncs the files still going on, several at once: a file system commits the syncs that wait
// together in one go.
void SyncAll(std::vector<Saving>& saves) {
  std::vector<Saving*> going;
  for (Saving& s : saves) {
    if (s.going) going.push_back(&s);
  }
  std::atomic<std::size_t> next{0};
  const auto syncSome = [&] {
    for (std::size_t n = next++; n < going.size(); n = next++) Sync(*going[n]);
  };
  std::vector<std::thread> helpers;
  for (std::size_t n = 1; n < std::min(going.size(), kSyncsAtOnce); ++n) {
    try {
      helpers.emplace_back(syncSome);
    } catch (const std::system_error&) {
      break;  // no more threads: the ones there are do the rest
    }
  }
  syncSome();
  for (std::thread& helper : helpers) helper.join();
}

// The files saved at once: few enough that their descriptors (three each) stay far below any
// limit of open files.
constexpr std::size_t kFilesAtOnce = 32;

void SaveTogether(std::span<const NewFile> files, std::span<NewFileSaved> results) {
  std::vector<Saving> saves(files.size());
  for (std::size_t n = 0; n < files.size(); ++n) {
    saves[n].file = &files[n];
    saves[n].result = &results[n];
  }
  // The bytes of every file first, then their syncs: a file system that writes its journal
  // once for the files written so far syncs the later ones at little cost.
  for (Saving& s : saves) Begin(s);
  SyncAll(saves);
  // In the given order, so that of two files of one name the first is saved.
  for (Saving& s : saves) {
    if (s.going) Publish(s);
  }
  // The names must reach the disk too: each folder is synced once for all its new files. A
  // folder that cannot say so takes its files back, so that a failure never leaves a file
  // behind. (Some file systems cannot sync a folder: EINVAL, and then there is nothing more to
  // do.)
  std::vector<std::pair<dev_t, ino_t>> synced;
  for (std::size_t n = 0; n < saves.size(); ++n) {
    if (!saves[n].published) continue;
    struct stat folder;
    if (::fstat(saves[n].dir.get(), &folder) != 0) {
      folder.st_dev = 0;
      folder.st_ino = 0;
    }
    const std::pair<dev_t, ino_t> id{folder.st_dev, folder.st_ino};
    if (std::find(synced.begin(), synced.end(), id) != synced.end()) continue;
    synced.push_back(id);
    if (::fsync(saves[n].dir.get()) == 0 || errno == EINVAL || errno == ENOTSUP ||
        errno == EOPNOTSUPP) {
      RemoveAbandonedTemporaries(saves[n].dir.get());
      continue;
    }
    const int syncError = errno;
    for (std::size_t m = n; m < saves.size(); ++m) {
      Saving& s = saves[m];
      struct stat other;
      if (!s.published || ::fstat(s.dir.get(), &other) != 0 || other.st_dev != id.first ||
          other.st_ino != id.second) {
        continue;
      }
      struct stat now;
      if (::fstatat(s.dir.get(), s.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
          now.st_ino == s.written.st_ino && now.st_dev == s.written.st_dev) {
        ::unlinkat(s.dir.get(), s.name.c_str(), 0);
      }
      s.published = false;
      s.Fail(SystemErrorReason(syncError));
    }
  }
}

}  // namespace

std::vector<NewFileSaved> SaveNewFiles(std::span<const NewFile> files) {
  std::vector<NewFileSaved> results(files.size());
  for (std::size_t from = 0; from < files.size(); from += kFilesAtOnce) {
    const std::size_t count = std::min(kFilesAtOnce, files.size() - from);
    SaveTogether(files.subspan(from, count), std::span(results).subspan(from, count));
  }
  return results;
}

SaveResult SaveNewFile(const std::string& path, std::string_view bytes) {
  const NewFile file{path, bytes};
  NewFileSaved saved = std::move(SaveNewFiles(std::span(&file, 1)).front());
  if (!saved.failure.empty()) throw ReportError(saved.failure);
  return saved.result;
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

int OpenRegularFile(const std::string& path, int& error) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : 0;
    ::close(fd);
    return kNotRegularFile;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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
    if (stopSignal != 0) return 0;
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

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = [](int signal) { stopSignal.store(signal); };
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() {
  return stopSignal.load();
}

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // Blocks up to 4 MiB come from the heap, which keeps up to 64 MiB free at its top.
  ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

unsigned AvailableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace io

}  // namespace valdoria
