#include "platform/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

[[noreturn]] void FailWrite(const std::string& path, const std::string& reason) {
  throw std::runtime_error("cannot write '" + path + "': " + reason);
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

constexpr std::string_view kTemporarySuffix = ".tmp";

std::string TemporaryStem(const std::string& path) {
  return path + std::string(kTemporarySuffix);
}

// A path the system takes, in storage of its own rather than the heap's: no path the system
// takes is longer than PATH_MAX, so one that does not fit fails as the system would fail it.
class PathText {
 public:
  void Clear() { size_ = 0; }
  void Append(std::string_view text) {
    if (size_ + text.size() >= sizeof text_) {
      size_ = sizeof text_;
      return;
    }
    text.copy(text_ + size_, text.size());
    size_ += text.size();
  }
  void AppendNumber(long n) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  // Null-terminated; nullptr (with errno set) for a path too long.
  const char* CStr() {
    if (size_ >= sizeof text_) {
      errno = ENAMETOOLONG;
      return nullptr;
    }
    text_[size_] = '\0';
    return text_;
  }

 private:
  char text_[PATH_MAX];
  std::size_t size_ = 0;
};

// Creates a fresh temporary file beside `path`: "<path>.tmp<pid>-<n>".
int OpenTemporary(const std::string& path, PathText& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath.Clear();
    tempPath.Append(path);
    tempPath.Append(kTemporarySuffix);
    tempPath.AppendNumber(::getpid());
    tempPath.Append("-");
    tempPath.AppendNumber(attempt);
    const char* name = tempPath.CStr();
    if (!name) return -1;
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteFully(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a directory that cannot be synced does not fail the write.
void SyncDirectoryOf(std::string_view path) {
  PathText parent;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    parent.Append(".");
  } else {
    // "a//b" is in "a", "/b" in "/".
    const std::size_t end = path.find_last_not_of('/', slash);
    parent.Append(path.substr(0, end == std::string_view::npos ? 1 : end + 1));
  }
  const char* name = parent.CStr();
  if (!name) return;
  const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string Files::Join(std::string_view base, std::string_view part) {
  return (fs::path(base) / fs::path(part)).string();
}

bool Files::DirectoryExists(const std::string& path) {
  // Straight to the system: a filesystem path would copy the name to the heap.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw std::runtime_error("cannot create directory '" + path + "': " + ec.message());
  // create_directories reports no error when a file already holds the name.
  if (!DirectoryExists(path)) {
    throw std::runtime_error("cannot create directory '" + path + "': " + ErrnoText(EEXIST));
  }
}

bool Files::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string Files::ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  auto fail = [](const std::string& reason) -> std::string { throw std::runtime_error(reason); };
  // Non-blocking, so that opening a pipe returns at once and is refused below.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) return fail(ErrnoText(errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return fail(ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return fail(std::string("it is ") + KindOf(info.st_mode));
  const auto tooLarge = [&] {
    return fail("it is larger than the " + std::to_string(maxBytes >> 20) + " MB a file may be");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  // A byte more than the file holds, so that the read finding its end needs no more room.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t size = 0;
  for (;;) {
    // The file may grow while it is read; one byte past the cap tells.
    if (size == text.size()) text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
    const ssize_t got = ::read(fd.Get(), text.data() + size, text.size() - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText(errno));
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
    if (size > maxBytes) return tooLarge();
  }
  text.resize(size);
  return text;
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
  try {
    return ReadRegularFile(path);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

namespace {

enum class WriteKind { Absent, Regular, Stream };

// What a writer finds at `path`, symbolic links followed: nothing yet, a regular file, or a pipe
// or character device that takes the bytes as they come. `resolved` is the file a link names
// (left empty when `path` is no link, so the common case takes no heap). Anything else is
// refused, naming `path` and what is there.
WriteKind WriteTargetOf(const std::string& path, std::string& resolved) {
  resolved.clear();
  struct stat info {};
  for (int hops = 0;; ++hops) {
    const char* name = resolved.empty() ? path.c_str() : resolved.c_str();
    if (::lstat(name, &info) != 0) {
      if (errno == ENOENT) return WriteKind::Absent;
      FailWrite(path, ErrnoText(errno));
    }
    if (!S_ISLNK(info.st_mode)) break;
    if (hops == 40) FailWrite(path, ErrnoText(ELOOP));
    std::error_code ec;
    const fs::path link(name);
    const fs::path target = fs::read_symlink(link, ec);
    if (ec) FailWrite(path, ec.message());
    resolved = (target.is_absolute() ? target : link.parent_path() / target).string();
  }
  if (S_ISREG(info.st_mode)) return WriteKind::Regular;
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return WriteKind::Stream;
  FailWrite(path, std::string("it is ") + KindOf(info.st_mode) + ", which is not replaced");
}

// Opens a pipe or character device to write through it. A pipe nobody reads would block the
// open, and then the game: it is refused instead.
int OpenStream(const std::string& path, const std::string& resolved) {
  const char* name = resolved.empty() ? path.c_str() : resolved.c_str();
  const int fd = ::open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENXIO) FailWrite(path, "it is a pipe that no process reads");
    FailWrite(path, ErrnoText(errno));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
  FailWritesPastSizeLimit();
  std::string resolved;
  if (WriteTargetOf(path, resolved) == WriteKind::Stream) {
    const FileDescriptor fd(OpenStream(path, resolved));
    if (!WriteFully(fd.Get(), text)) FailWrite(path, ErrnoText(errno));
    return;
  }
  // A link's file is replaced, not the link.
  const std::string& target = resolved.empty() ? path : resolved;
  PathText tempPath;
  const int fd = OpenTemporary(target, tempPath);
  if (fd < 0) FailWrite(path, ErrnoText(errno));

  const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(tempPath.CStr());
    FailWrite(path, ErrnoText(written ? closeError : writeError));
  }
  if (::rename(tempPath.CStr(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempPath.CStr());
    FailWrite(path, ErrnoText(renameError));
  }
  SyncDirectoryOf(target);
#ifdef __EMSCRIPTEN__
  // In a browser the files live in memory, mirrored to IndexedDB by the page: mirror this write
  // now, so a reload or a closed tab keeps it.
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
#endif
}

OutputFile::OutputFile(const std::string& path) {
  Files::FailWritesPastSizeLimit();
  std::string resolved;
  if (WriteTargetOf(path, resolved) == WriteKind::Stream) {
    fd_ = OpenStream(path, resolved);
    return;
  }
  const std::string& target = resolved.empty() ? path : resolved;
  fd_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) FailWrite(path, ErrnoText(errno));
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Write(std::string_view text) {
  if (!error_.empty()) return false;
  if (!WriteFully(fd_, text)) error_ = ErrnoText(errno);
  return error_.empty();
}

void Files::FailWritesPastSizeLimit() {
  static const bool ignored = ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignored;
}

namespace {
// Whether "<pid>-<rest>" names a process that still runs (or one this process cannot tell of);
// false for a name of another shape.
bool OfARunningProcess(const std::string& pidAndRest, bool& wellFormed) {
  const auto dash = pidAndRest.find('-');
  wellFormed =
      dash != 0 && dash != std::string::npos && pidAndRest.find_first_not_of("0123456789") == dash;
  if (!wellFormed) return false;
  const long pid = std::strtol(pidAndRest.substr(0, dash).c_str(), nullptr, 10);
  return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
}  // namespace

std::string Files::MakeTemporaryDirectory(const std::string& prefix) {
  const fs::path temp = fs::temp_directory_path();
  std::error_code ec;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    bool wellFormed = false;
    if (OfARunningProcess(name.substr(prefix.size()), wellFormed) || !wellFormed) continue;
    std::error_code removeError;
    if (fs::symlink_status(it->path(), removeError).type() == fs::file_type::directory)
      fs::remove_all(it->path(), removeError);
  }
  std::string pattern = (temp / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a directory under " + temp.string() + ": " +
                             ErrnoText(errno));
  return pattern;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = fs::path(TemporaryStem(path)).filename().string();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // "<pid>-<n>": a writer that still runs may be about to rename its file.
    const std::string rest = name.substr(prefix.size());
    if (rest.find_first_not_of("0123456789", rest.find('-') + 1) != std::string::npos) continue;
    bool wellFormed = false;
    const bool running = OfARunningProcess(rest, wellFormed);
    if (!wellFormed || (running && rest.substr(0, rest.find('-')) != std::to_string(::getpid())))
      continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

std::string Files::MoveAside(const std::string& path) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string aside = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0) continue;
    if (errno != ENOENT) break;
    if (::rename(path.c_str(), aside.c_str()) != 0)
      throw std::runtime_error("cannot move '" + path + "' aside: " + ErrnoText(errno));
    SyncDirectoryOf(path);
    return aside;
  }
  throw std::runtime_error("cannot move '" + path + "' aside: no free name for it");
}

}  // namespace platform
