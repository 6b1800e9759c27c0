#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quorvel::GameSaver {

// What reading a save file found.
template <class T>
struct SaveFileRead {
  // Every member that read well; none when the file is missing, empty or unusable as a whole.
  std::optional<T> record;
  // Why the file, or some of its members, could not be used; empty when it read whole or was
  // missing or empty.
  std::string fault;
  // The faulty file is a regular file that can be moved aside to keep its bytes.
  bool movable = false;
};

// Reads and writes one record as a compact JSON file "<directory>/<fileName>.json". A record
// type converts itself with to_json / from_json on nlohmann::ordered_json, so its members
// are written in declaration order; from_json throws for a member it cannot use.
//
// Faults never leave here: a file that cannot be read or does not hold a valid record reads as
// none (or as the members that read well), and a failed write is reported; each with one error
// log line naming the file.
class JsonSaver {
 public:
  // Writes the record, or an empty file for none, creating the directory first. True if written.
  template <class T>
  static bool SaveToJson(const T* objectToSave, const std::string& directory,
                         const std::string& fileName) {
    return SaveToFile(objectToSave, directory, FilePath(directory, fileName));
  }

  // SaveToJson for the file at `path`, in `directory`. A record type with an
  // AppendJson(record, text) of its own (the text dump gives it) is written with that, into
  // storage reused from one write to the next, so that a write in play allocates nothing.
  template <class T>
  static bool SaveToFile(const T* objectToSave, const std::string& directory,
                         const std::string& path) {
    std::string& text = TextRoom();
    text.clear();
    if constexpr (requires { AppendJson(*objectToSave, text); }) {
      if (objectToSave) AppendJson(*objectToSave, text);
    } else {
      try {
        if (objectToSave) text = nlohmann::ordered_json(*objectToSave).dump();
      } catch (const nlohmann::json::exception& e) {
        ReportNotSaved(path, e.what());
        return false;
      }
    }
    return WriteText(text, directory, path);
  }

  // Makes the storage that writes reuse; a store calls it when it loads its record, so that
  // even its first write in play takes nothing from the heap.
  static void PrepareToWrite() { TextRoom(); }

  // The file's record and what was wrong with it, logging nothing and changing nothing. A
  // member the record type cannot use takes its default and the others are kept.
  template <class T>
  static SaveFileRead<T> Read(const std::string& directory, const std::string& fileName) {
    SaveFileRead<T> read;
    std::optional<nlohmann::ordered_json> object =
        ReadObject(FilePath(directory, fileName), read.fault, read.movable);
    if (!object) return read;
    try {
      read.record = object->template get<T>();
      return read;
    } catch (const std::exception&) {
    }
    // One member at a time, to tell the good from the bad.
    nlohmann::ordered_json good = nlohmann::ordered_json::object();
    for (const auto& [key, value] : object->items()) {
      nlohmann::ordered_json one = nlohmann::ordered_json::object();
      one[key] = value;
      try {
        (void)one.template get<T>();
        good[key] = value;
      } catch (const std::exception& e) {
        read.fault += (read.fault.empty() ? "" : "; ") + std::string(e.what());
      }
    }
    try {
      read.record = good.template get<T>();
    } catch (const std::exception& e) {
      read.fault = e.what();
    }
    return read;
  }

  // The record in the file, with a member it cannot use at its default; none when there is no
  // file, it is empty, or it is unusable. A fault gets one error line. Never changes anything.
  template <class T>
  static std::optional<T> LoadJson(const std::string& directory, const std::string& fileName) {
    SaveFileRead<T> read = Read<T>(directory, fileName);
    if (!read.fault.empty())
      ReportUnusable(FilePath(directory, fileName), read.fault, read.record.has_value());
    return std::move(read.record);
  }

  // Before a fresh or mended record is written over a faulty file: moves the file aside so its
  // bytes survive, with one error line saying what was wrong and where the bytes went. False
  // when the file stays where it is (it cannot be moved, or is no regular file): then nothing
  // may be written over it.
  static bool KeepFaultyFile(const std::string& directory, const std::string& fileName,
                             std::string_view fault, bool movable, bool membersKept);

  // Removes the temporary files that interrupted writes of this file left behind.
  static void RemoveStaleTemporaries(const std::string& directory, const std::string& fileName);

  // Creates the directory, with any missing parents, unless it exists. Throws on failure.
  static void CheckOrCreateDirectory(const std::string& directory);

  static std::string FilePath(const std::string& directory, const std::string& fileName);
  static void ReportNotSaved(const std::string& path, std::string_view reason);

 private:
  static std::string& TextRoom();
  static bool WriteText(std::string_view text, const std::string& directory,
                        const std::string& path);
  // The file's JSON object; none for no file, an empty one, or a fault (then set).
  static std::optional<nlohmann::ordered_json> ReadObject(const std::string& path,
                                                          std::string& fault, bool& movable);
  static void ReportUnusable(const std::string& path, std::string_view fault, bool membersKept);
};

}  // namespace Quorvel::GameSaver
