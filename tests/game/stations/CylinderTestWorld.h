#pragma once

// A tiny data directory for the cylinder station's tests, built from JSON strings, and an
// engine running it frame by frame with the log and the channel raises recorded.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DataCatalog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Trace.h"

class CylinderTestWorld {
 public:
  CylinderTestWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tf-cyl-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir_ / "assets");
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    Write("game.json", R"({"boot": "Test"})");
  }
  ~CylinderTestWorld() {
    engine_.reset();
    platform::Trace::Install(nullptr, false);
    platform::Log::SetSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  CylinderTestWorld(const CylinderTestWorld&) = delete;
  CylinderTestWorld& operator=(const CylinderTestWorld&) = delete;

  void Assets(const nlohmann::json& assets) { Write("assets/test.json", assets.dump()); }
  void Scene(const nlohmann::json& objects) {
    Write("scenes/Test.json", nlohmann::json{{"objects", objects}}.dump());
  }
  void Template(const std::string& name, const nlohmann::json& object) {
    Write("templates/" + name + ".json", nlohmann::json{{"object", object}}.dump());
  }

  // Loads the data and runs frame 0.
  void Start() {
    platform::Trace::Install(
        [this](std::string_view kind, std::string_view text) {
          if (kind == "raise" || kind == "log" || kind == "error" || kind == "spawn")
            lines_.push_back(std::string(kind) + " " + std::string(text));
        },
        true);
    platform::Log::SetSink([](platform::Log::Level level, std::string_view text) {
      platform::Trace::Line(level == platform::Log::Level::Error ? "error" : "log", text);
    });
    data_ = platform::DataCatalog::Load(dir_.string());
    engine_.emplace(*data_);
    engine_->CheckData();
    engine_->Start("Test");
  }
  void Frames(int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) engine_->RunFrame(dt);
  }

  platform::Engine& Engine() { return *engine_; }
  platform::SceneObject& Object(std::string_view path) {
    platform::SceneObject* found = engine_->FindScene("Test")->FindPath(path);
    if (!found) throw std::runtime_error("no object " + std::string(path));
    return *found;
  }
  template <class T>
  T& Get(std::string_view path) {
    T* found = Object(path).GetComponent<T>();
    if (!found) throw std::runtime_error("no component on " + std::string(path));
    return *found;
  }
  template <class T>
  T& Asset(std::string_view name) {
    return dynamic_cast<T&>(*data_->Assets().Find(name));
  }

  // Recorded "raise ...", "log ...", "error ..." and "spawn ..." lines; Take empties the record.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative) << text;
  }

  std::filesystem::path dir_;
  std::unique_ptr<platform::DataCatalog> data_;
  std::optional<platform::Engine> engine_;
  std::vector<std::string> lines_;
};
