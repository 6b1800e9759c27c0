#pragma once

// The input of the data fuzz targets: the path of one data file below the data directory on
// the first line ("game.json", "scenes/Drill1.json", "assets/ui.json"), its new text after it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

// One data file of a copy of the data directory replaced by the input's text while it lives.
class ReplacedDataFile {
 public:
  // Does nothing (Valid() is false) unless the input names one of the directory's own JSON
  // files: the path comes from the input and must not reach anything else.
  ReplacedDataFile(const std::filesystem::path& dataDir, std::string_view input) {
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return;
    const std::string relative(input.substr(0, newline));
    static const std::regex pattern(
        R"((game|(scenes|assets|templates|resources)/[A-Za-z0-9_]{1,40})\.json)");
    if (!std::regex_match(relative, pattern)) return;
    target_ = dataDir / relative;
    original_ = Read(target_);
    Write(target_, input.substr(newline + 1));
    valid_ = true;
  }
  ~ReplacedDataFile() {
    if (!valid_) return;
    if (original_)
      Write(target_, *original_);
    else
      std::filesystem::remove(target_);
  }
  ReplacedDataFile(const ReplacedDataFile&) = delete;
  ReplacedDataFile& operator=(const ReplacedDataFile&) = delete;

  bool Valid() const { return valid_; }

 private:
  static std::optional<std::string> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  std::filesystem::path target_;
  std::optional<std::string> original_;
  bool valid_ = false;
};
