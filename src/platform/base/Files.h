#pragma once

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

  // The whole file as bytes, or nullopt when it cannot be opened or read.
  static std::optional<std::string> ReadAllText(const std::string& path);

  // Replaces the file's content as one step: writes a temporary file beside it, flushes it to
  // disk and renames it over `path`, so a crash mid-write leaves either the old or the new
  // content. Throws std::runtime_error naming the file and the system's reason.
  static void WriteAllTextAtomic(const std::string& path, std::string_view text);

 private:
  static std::string& PersistentPath();
};

}  // namespace platform
