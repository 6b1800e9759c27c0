#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quorvel::GameSaver {

// Reads and writes one record as a compact JSON file "<directory>/<fileName>.json". A record
// type converts itself with to_json / from_json on nlohmann::ordered_json, so its members
// are written in declaration order.
//
// Faults never leave here: a file that cannot be read or does not hold a valid record reads as
// none, and a failed write is reported; each with one error log line naming the file.
class JsonSaver {
 public:
  // Writes the record, or an empty file for none, creating the directory first. True if written.
  template <class T>
  static bool SaveToJson(const T* objectToSave, const std::string& directory,
                         const std::string& fileName) {
    std::string text;
    try {
      if (objectToSave) text = nlohmann::ordered_json(*objectToSave).dump();
    } catch (const nlohmann::json::exception& e) {
      ReportNotSaved(FilePath(directory, fileName), e.what());
      return false;
    }
    return WriteText(text, directory, fileName);
  }

  // The record in the file; none when there is no file, it is empty, or it is unusable.
  // Never creates anything.
  template <class T>
  static std::optional<T> LoadJson(const std::string& directory, const std::string& fileName) {
    const std::string path = FilePath(directory, fileName);
    std::optional<nlohmann::ordered_json> object = ReadObject(path);
    if (!object) return std::nullopt;
    try {
      return object->template get<T>();
    } catch (const std::exception& e) {
      ReportUnusable(path, e.what());
      return std::nullopt;
    }
  }

  // Creates the directory, with any missing parents, unless it exists. Throws on failure.
  static void CheckOrCreateDirectory(const std::string& directory);

 private:
  static std::string FilePath(const std::string& directory, const std::string& fileName);
  static bool WriteText(std::string_view text, const std::string& directory,
                        const std::string& fileName);
  // The file's JSON object; none for no file, an empty one, or one that is no JSON object.
  static std::optional<nlohmann::ordered_json> ReadObject(const std::string& path);
  static void ReportUnusable(const std::string& path, std::string_view reason);
  static void ReportNotSaved(const std::string& path, std::string_view reason);
};

}  // namespace Quorvel::GameSaver
