#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file facilities the game needs: its persistent data directory and whole-file text I/O.
class Files {
 public:
  // Where the application keeps data across runs; set once by the app from --save-dir.
  static void SetPersistentDataPath(std::string path);
  static const std::string& PersistentDataPath();

  // `base` joined with `part` by one separator. An absolute `part` replaces `base`.
  static std::string Join(std::string_view base, std::string_view part);

  static bool DirectoryExists(const std::string& path);
  // Creates the directory and any missing parents; throws std::runtime_error naming it.
  static void CreateDirectories(const std::string& path);
  // True for an existing regular file (or a link to one).
  static bool FileExists(const std::string& path);

  // The most a whole-file read takes: far above any data file, input script or save, far
  // below what would exhaust memory.
  static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

  // The whole of a regular file (or a link to one) of at most `maxBytes`. Throws
  // std::runtime_error with the reason otherwise: missing, a directory, a pipe or device, too
  // large, or the system's error. Never blocks on a pipe.
  static std::string ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);
  // ReadRegularFile, or nullopt when it throws.
  static std::optional<std::string> ReadAllText(const std::string& path);

  // Replaces the file's content as one step: writes a temporary file beside it, flushes it to
  // disk and renames it over `path`, so a crash mid-write leaves either the old or the new
  // content. Throws std::runtime_error naming the file and the system's reason.
  // A file-size limit makes the write fail rather than kill the process.
  static void WriteAllTextAtomic(const std::string& path, std::string_view text);

  // Past a file-size limit the system kills the process in the middle of a write, whoever
  // writes (a graphics driver filling its cache as much as the game saving); from this call on
  // such a write fails instead, and the writer says so. Called first thing in main.
  static void FailWritesPastSizeLimit();

  // Removes the temporary files that interrupted WriteAllTextAtomic calls left beside `path`
  // (those of processes no longer running); returns how many.
  static int RemoveStaleTemporaries(const std::string& path);

  // Renames the file to the first free name of "<path>.bad", "<path>.bad2", ... and returns
  // it, so its bytes survive whatever is written to `path` next. Throws std::runtime_error.
  static std::string MoveAside(const std::string& path);

 private:
  static std::string& PersistentPath();
};

}  // namespace platform
