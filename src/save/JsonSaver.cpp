#include "save/JsonSaver.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "platform/data/JsonText.h"

namespace Quorvel::GameSaver {

using platform::Files;

namespace {
// A record is a few dozen bytes; anything near this is no save of ours.
constexpr std::size_t kLargestSaveFile = std::size_t{1} << 20;

// On the page the save folder is the page's own storage, mirrored from its IndexedDB: nothing in
// it belongs to anyone else, so a folder where the file belongs is damage, moved aside like a
// damaged file so that saving goes on. Natively such a folder is left alone.
#ifdef __EMSCRIPTEN__
constexpr bool kFolderInFilePlaceIsOurs = true;
#else
constexpr bool kFolderInFilePlaceIsOurs = false;
#endif

std::string Outcome(bool membersKept) {
  return membersKept ? "the members that read well are kept, the rest take their defaults"
                     : "starting from a fresh record";
}
}  // namespace

void JsonSaver::CheckOrCreateDirectory(const std::string& directory) {
  if (!Files::DirectoryExists(directory)) Files::CreateDirectories(directory);
}

std::string JsonSaver::FilePath(const std::string& directory, const std::string& fileName) {
  return Files::Join(directory, fileName) + ".json";
}

std::string& JsonSaver::TextRoom() {
  struct Storage {
    // Room for any record of ours.
    Storage() { text.reserve(256); }
    std::string text;
  };
  return platform::RunContext::Current().State<Storage>().text;
}

bool JsonSaver::WriteText(std::string_view text, const std::string& directory,
                          const std::string& path) {
  try {
    CheckOrCreateDirectory(directory);
    Files::WriteAllTextAtomic(path, text);
    // True only after the atomic write returned, which is what lets the caller announce a finished
    // save.
    return true;
  } catch (const std::runtime_error& e) {
    ReportNotSaved(path, e.what());
    return false;
  }
}

std::optional<nlohmann::ordered_json> JsonSaver::ReadObject(const std::string& path,
                                                            std::string& fault, bool& movable) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) fault = "it cannot be read: " + std::generic_category().message(errno);
    return std::nullopt;
  }
  struct stat target {};
  movable =
      S_ISREG(info.st_mode) ||
      (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) ||
      (kFolderInFilePlaceIsOurs && S_ISDIR(info.st_mode));
  std::string text;
  try {
    text = Files::ReadRegularFile(path, kLargestSaveFile);
  } catch (const std::runtime_error& e) {
    fault = std::string("it cannot be read: ") + e.what();
    return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // The parser would stop at a NUL and take what follows for nothing.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    fault = "it holds a NUL byte at offset " + std::to_string(nul);
    return std::nullopt;
  }
  if (platform::FindTooDeepNesting(text) != std::string::npos) {
    fault = "it nests deeper than any record";
    return std::nullopt;
  }
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    fault = "it is not valid JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    fault = std::string("it holds a JSON ") + parsed.type_name() + " where an object belongs";
    return std::nullopt;
  }
  return parsed;
}

bool JsonSaver::KeepFaultyFile(const std::string& directory, const std::string& fileName,
                               std::string_view fault, bool movable, bool membersKept) {
  const std::string path = FilePath(directory, fileName);
  std::string kept;
  if (movable) {
    try {
      kept = Files::MoveAside(path);
    } catch (const std::runtime_error& e) {
      // Another run that found it damaged at the same moment moved it aside first: its bytes
      // are kept, and this run saves to the fresh record as that one does.
      struct stat info {};
      if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        platform::Log::Error("Save file '" + path + "': " + std::string(fault) + "; " +
                             Outcome(membersKept) +
                             "; another run moved its bytes aside at the same time");
        return true;
      }
      platform::Log::Error("Save file '" + path + "': " + std::string(fault) + "; " +
                           Outcome(membersKept) + "; " + e.what() +
                           ", so it stays and this run's progress is not saved");
      return false;
    }
    platform::Log::Error("Save file '" + path + "': " + std::string(fault) + "; " +
                         Outcome(membersKept) + "; its bytes are kept in '" + kept + "'");
    return true;
  }
  platform::Log::Error("Save file '" + path + "': " + std::string(fault) + "; " +
                       Outcome(membersKept) +
                       "; it stays as it is and this run's progress is not saved");
  return false;
}

void JsonSaver::RemoveStaleTemporaries(const std::string& directory, const std::string& fileName) {
  Files::RemoveStaleTemporaries(FilePath(directory, fileName));
}

void JsonSaver::ReportUnusable(const std::string& path, std::string_view fault, bool membersKept) {
  platform::Log::Error("Save file '" + path + "': " + std::string(fault) + "; " +
                       Outcome(membersKept));
}

void JsonSaver::ReportNotSaved(const std::string& path, std::string_view reason) {
  platform::Log::Error("Progress not saved to '" + path + "': " + std::string(reason));
}

}  // namespace Quorvel::GameSaver
