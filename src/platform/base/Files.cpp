#include "platform/base/Files.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Creates a fresh temporary file beside `path`; a stale one of an earlier run is left alone.
int OpenTemporary(const std::string& path, std::string& tempPath) {
  const std::string stem = path + ".tmp" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = stem + std::to_string(attempt);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
void SyncDirectoryOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string& Files::PersistentPath() {
  static std::string path;
  return path;
}

void Files::SetPersistentDataPath(std::string path) {
  PersistentPath() = std::move(path);
}

const std::string& Files::PersistentDataPath() {
  return PersistentPath();
}

std::string Files::Join(std::string_view base, std::string_view part) {
  return (fs::path(base) / fs::path(part)).string();
}

bool Files::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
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

std::optional<std::string> Files::ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

void Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
  std::string tempPath;
  const int fd = OpenTemporary(path, tempPath);
  if (fd < 0) FailWrite(path, ErrnoText(errno));

  const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(tempPath.c_str());
    FailWrite(path, ErrnoText(written ? closeError : writeError));
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempPath.c_str());
    FailWrite(path, ErrnoText(renameError));
  }
  SyncDirectoryOf(path);
#ifdef __EMSCRIPTEN__
  // In a browser the files live in memory, mirrored to IndexedDB by the page: mirror this write
  // now, so a reload or a closed tab keeps it.
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
#endif
}

}  // namespace platform
