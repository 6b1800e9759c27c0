#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file written a piece at a time as a run goes on (a recording), so that what a crash
// interrupts is already in it. Opened as WriteAllTextAtomic treats what is there, except that a
// regular file is emptied in place rather than replaced.
class OutputFile {
 public:
  // Throws std::runtime_error "cannot write '<path>': <reason>".
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False once a write failed; Error says why.
  bool Write(std::string_view text);
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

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
  // True when both name one existing file (the same device and inode), whatever the spelling or
  // links on the way.
  static bool SameFile(const std::string& a, const std::string& b);

  // The most a whole-file read takes: far above any data file, input script or save, far
  // below what would exhaust memory.
  static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

  // The whole of a regular file (or a link to one) of at most `maxBytes`. Throws
  // std::runtime_error with the reason otherwise: missing, a directory, a pipe or device, too
  // large, or the system's error. Never blocks on a pipe.
  static std::string ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);
  // ReadRegularFile, or nullopt when it throws.
  static std::optional<std::string> ReadAllText(const std::string& path);

  // How every file the game writes is written. A regular file (or none yet) has its content
  // replaced as one step: a temporary file beside it is written, flushed to disk and renamed
  // over it, so a crash mid-write leaves either the old or the new content; through a symbolic
  // link, the file it names is replaced, not the link. A pipe that a process reads or a
  // character device is written through as it is. Anything else (a pipe nobody reads, a
  // directory, a block device, a socket) is refused. Throws std::runtime_error naming the file
  // and the reason. A file-size limit makes the write fail rather than kill the process.
  static void WriteAllTextAtomic(const std::string& path, std::string_view text);

  // Past a file-size limit the system kills the process in the middle of a write, whoever
  // writes (a graphics driver filling its cache as much as the game saving); from this call on
  // such a write fails instead, and the writer says so. Called first thing in main.
  static void FailWritesPastSizeLimit();

  // Removes the temporary files that interrupted WriteAllTextAtomic calls left beside `path`
  // (those of processes no longer running); returns how many.
  static int RemoveStaleTemporaries(const std::string& path);

  // A fresh directory "<prefix><pid>-XXXXXX" under the system's temporary directory, for one
  // run's scratch files; first removes those of the same prefix that processes no longer running
  // left (killed before they could remove theirs). Throws std::runtime_error.
  static std::string MakeTemporaryDirectory(const std::string& prefix);

  // Renames the file to the first free name of "<path>.bad", "<path>.bad2", ... and returns
  // it, so its bytes survive whatever is written to `path` next. Throws std::runtime_error.
  static std::string MoveAside(const std::string& path);

 private:
  static std::string& PersistentPath();
};

}  // namespace platform
