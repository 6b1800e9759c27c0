#pragma once

#include <string>

namespace app {

// Where the game binary keeps its records of sound data checks: "$XDG_CACHE_HOME/toyfactory",
// else "$HOME/.cache/toyfactory"; empty (nothing kept, so every start checks) without either and
// in the web build.
std::string CheckCacheDir();

// Remembers which data this build found sound, so that a start with the same data and the same
// program need not build every scene again to check it. A record is keyed by the bytes of every
// file of the data directory and by the build identity of the program and its libraries. A
// record that is missing, stale, unreadable or corrupt only means the data is checked again;
// nothing the cache holds is trusted for anything else, and nothing about it fails a run.
class CheckCache {
 public:
  // Reads every file of `dataDir` as it is now. `cacheDir` empty: nothing is kept.
  CheckCache(std::string cacheDir, std::string dataDir);

  // Whether this build found the data, as it was read here, sound before.
  bool Holds() const;
  // Whether the data is still as it was read here (read again to tell).
  bool Unchanged() const;
  // After a check of the data that found no error, and only then: the data is recorded as sound,
  // unless it changed since it was read here (its next start checks it again). A record that
  // cannot be written is not kept.
  void RecordSound() const;

  // The file of `cacheDir` the records are kept in.
  static std::string File(const std::string& cacheDir);
  // The key of the data in `dataDir` for this build; empty when the data cannot be keyed (a
  // build without build notes, a folder reached through a link, a file that cannot be read).
  static std::string Key(const std::string& dataDir);

 private:
  std::string cacheDir_;
  std::string dataDir_;
  std::string key_;
};

}  // namespace app
