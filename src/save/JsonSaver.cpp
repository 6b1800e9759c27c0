#include "save/JsonSaver.h"

#include <stdexcept>

#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace Quorvel::GameSaver {

using platform::Files;

void JsonSaver::CheckOrCreateDirectory(const std::string& directory) {
  if (!Files::DirectoryExists(directory)) Files::CreateDirectories(directory);
}

std::string JsonSaver::FilePath(const std::string& directory, const std::string& fileName) {
  return Files::Join(directory, fileName) + ".json";
}

bool JsonSaver::WriteText(std::string_view text, const std::string& directory,
                          const std::string& fileName) {
  const std::string path = FilePath(directory, fileName);
  try {
    CheckOrCreateDirectory(directory);
    Files::WriteAllTextAtomic(path, text);
    return true;
  } catch (const std::runtime_error& e) {
    ReportNotSaved(path, e.what());
    return false;
  }
}

std::optional<nlohmann::ordered_json> JsonSaver::ReadObject(const std::string& path) {
  if (!Files::FileExists(path)) return std::nullopt;
  const std::optional<std::string> text = Files::ReadAllText(path);
  if (!text) {
    ReportUnusable(path, "it cannot be read");
    return std::nullopt;
  }
  if (text->empty()) return std::nullopt;
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    ReportUnusable(path, "it is not valid JSON");
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    ReportUnusable(
        path, std::string("it holds a JSON ") + parsed.type_name() + " where an object belongs");
    return std::nullopt;
  }
  return parsed;
}

void JsonSaver::ReportUnusable(const std::string& path, std::string_view reason) {
  platform::Log::Error("Save file '" + path + "' ignored, " + std::string(reason) +
                       "; starting from a fresh record");
}

void JsonSaver::ReportNotSaved(const std::string& path, std::string_view reason) {
  platform::Log::Error("Progress not saved to '" + path + "': " + std::string(reason));
}

}  // namespace Quorvel::GameSaver
