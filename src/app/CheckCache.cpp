#include "app/CheckCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/BuildIdentity.h"
#include "platform/base/Files.h"
#include "platform/data/DataCatalog.h"

namespace app {

namespace {

// The first line of a records file; a file that starts otherwise holds no records.
constexpr std::string_view kHeader = "toyfactory sound data checks 1";
// The most records a file keeps, the latest first: enough for the data folders one works on.
constexpr std::size_t kRecordsKept = 16;
// A records file is a few lines; anything larger is not one.
constexpr std::size_t kMostRecordBytes = std::size_t{64} << 10;

// A change detector over bytes, two 64-bit lanes a word at a time: no defence against data made
// to collide, which only someone who can write the records themselves could make.
class ContentHash {
 public:
  void Add(std::string_view bytes) {
    Word(bytes.size());
    Last(bytes.data(), bytes.size());
  }
  // Bytes that come in pieces: every piece but the last a whole number of 16-byte steps.
  void Steps(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i + 16 <= size; i += 16) {
      std::uint64_t w[2];
      std::memcpy(w, bytes + i, 16);
      a_ = Rotate(a_ ^ (w[0] * 0x9E3779B97F4A7C15ULL), 31) * 0xBF58476D1CE4E5B9ULL;
      b_ = Rotate(b_ ^ (w[1] * 0xC2B2AE3D27D4EB4FULL), 27) * 0x94D049BB133111EBULL;
    }
  }
  void Last(const char* bytes, std::size_t size) {
    const std::size_t whole = size & ~std::size_t{15};
    Steps(bytes, whole);
    std::uint64_t tail[2] = {0, 0};
    std::memcpy(tail, bytes + whole, size - whole);
    Word(tail[0]);
    Word(tail[1]);
  }
  void Word(std::uint64_t w) {
    a_ = Rotate(a_ ^ (w * 0x9E3779B97F4A7C15ULL), 31) * 0xBF58476D1CE4E5B9ULL;
    b_ = Rotate(b_ ^ (w * 0xC2B2AE3D27D4EB4FULL), 27) * 0x94D049BB133111EBULL;
  }
  std::string Hex() const { return Hex(a_) + Hex(b_); }

 private:
  static std::uint64_t Rotate(std::uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }
  static std::string Hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return out;
  }

  std::uint64_t a_ = 0x243F6A8885A308D3ULL;
  std::uint64_t b_ = 0x13198A2E03707344ULL;
};

// Folders below the data directory deeper than this are not keyed (nor is the data).
constexpr int kDeepestFolder = 32;

// The files under `dir`, each named from the data directory (`relative` is dir's name there).
// False when the data cannot be keyed: a folder that cannot be read or lies too deep, a link to
// a folder (what it holds is not listed here), a pipe, a device or a socket.
bool ListFiles(const std::string& dir, const std::string& relative, int depth,
               std::vector<std::string>& files) {
  if (depth > kDeepestFolder) return false;
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return false;
  bool keyed = true;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // An editor's lock and swap files are no data, and a lock is a link to nowhere.
    if (platform::DataCatalog::IsEditorFile(name)) continue;
    const std::string path = dir + "/" + entry->d_name;
    const std::string named = relative.empty() ? std::string(name) : relative + "/" + entry->d_name;
    bool isDirectory = entry->d_type == DT_DIR;
    bool isFile = entry->d_type == DT_REG;
    if (!isDirectory && !isFile) {
      struct stat own {};
      struct stat target {};
      if (::lstat(path.c_str(), &own) != 0) {
        keyed = false;
        break;
      }
      isDirectory = S_ISDIR(own.st_mode);
      isFile =
          S_ISREG(own.st_mode) ||
          (S_ISLNK(own.st_mode) && ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode));
    }
    if (isFile) {
      files.push_back(named);
    } else if (!isDirectory || !ListFiles(path, named, depth + 1, files)) {
      keyed = false;
      break;
    }
  }
  ::closedir(folder);
  return keyed;
}

// Adds the bytes of a regular file (or a link to one) to `hash`; false when it cannot be read.
bool AddFile(const std::string& path, ContentHash& hash, std::uintmax_t& bytes) {
  // Non-blocking, so that a file turned into a pipe meanwhile is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (read) {
    hash.Word(static_cast<std::uint64_t>(info.st_size));
    // A whole number of hash steps.
    alignas(16) char buffer[16384];
    std::size_t held = 0;
    for (;;) {
      const ssize_t got = ::read(fd, buffer + held, sizeof buffer - held);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read = false;
        break;
      }
      held += static_cast<std::size_t>(got);
      bytes += static_cast<std::uintmax_t>(got);
      if (got == 0) {
        hash.Last(buffer, held);
        break;
      }
      if (held == sizeof buffer) {
        hash.Steps(buffer, held);
        held = 0;
      }
    }
  }
  ::close(fd);
  return read;
}

// The records of a records file, latest first; none when it is missing, unreadable or not one.
std::vector<std::string> ReadRecords(const std::string& file) {
  std::string text;
  try {
    text = platform::Files::ReadRegularFile(file, kMostRecordBytes);
  } catch (const std::exception&) {
    return {};
  }
  std::vector<std::string> records;
  std::string_view rest = text;
  bool header = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // A last line without its end was cut short: not a record.
    if (end == std::string_view::npos) break;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (header) {
      if (line != kHeader) return {};
      header = false;
      continue;
    }
    if (!line.empty()) records.emplace_back(line);
  }
  return records;
}

}  // namespace

std::string CheckCacheDir() {
#if defined(__EMSCRIPTEN__)
  return {};
#else
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return platform::Files::Join(xdg, "toyfactory");
  if (const char* home = std::getenv("HOME"); home && *home)
    return platform::Files::Join(home, ".cache/toyfactory");
  return {};
#endif
}

std::string CheckCache::File(const std::string& cacheDir) {
  return platform::Files::Join(cacheDir, "data-checks");
}

std::string CheckCache::Key(const std::string& dataDir) {
  const std::string build = platform::BuildIdentity();
  if (build.empty()) return {};
  std::vector<std::string> files;
  if (!ListFiles(dataDir, "", 0, files)) return {};
  std::sort(files.begin(), files.end());
  ContentHash hash;
  hash.Add(build);
  std::uintmax_t bytes = 0;
  for (const std::string& file : files) {
    hash.Add(file);
    if (!AddFile(dataDir + "/" + file, hash, bytes)) return {};
  }
  return hash.Hex() + " " + std::to_string(files.size()) + " files " + std::to_string(bytes) +
         " bytes";
}

CheckCache::CheckCache(std::string cacheDir, std::string dataDir)
    : cacheDir_(std::move(cacheDir)), dataDir_(std::move(dataDir)) {
  if (!cacheDir_.empty()) key_ = Key(dataDir_);
}

bool CheckCache::Holds() const {
  if (key_.empty()) return false;
  const std::vector<std::string> records = ReadRecords(File(cacheDir_));
  return std::find(records.begin(), records.end(), key_) != records.end();
}

bool CheckCache::Unchanged() const {
  return !key_.empty() && Key(dataDir_) == key_;
}

void CheckCache::RecordSound() const {
  if (!Unchanged()) return;
  const std::string file = File(cacheDir_);
  std::vector<std::string> records = ReadRecords(file);
  std::erase(records, key_);
  records.insert(records.begin(), key_);
  if (records.size() > kRecordsKept) records.resize(kRecordsKept);
  std::string text(kHeader);
  text += '\n';
  for (const std::string& record : records) text += record + '\n';
  try {
    platform::Files::CreateDirectories(cacheDir_);
    platform::Files::WriteAllTextAtomic(file, text);
  } catch (const std::exception&) {
    // Not kept: the next start checks again.
  }
}

}  // namespace app
