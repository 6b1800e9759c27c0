#pragma once

// The cylinder station's tests: a small data directory written from JSON values, run by the
// shared test engine, with the record of raises, spawns and log lines of the station.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

class CylinderTestWorld {
 public:
  CylinderTestWorld() { data_.Game(R"({"boot": "Test"})"); }

  void Assets(const nlohmann::json& assets) { data_.Assets("test", assets.dump()); }
  void Scene(const nlohmann::json& objects) { data_.Scene("Test", objects.dump()); }
  void Template(const std::string& name, const nlohmann::json& object) {
    data_.Template(name, object.dump());
  }

  // Loads the data and runs frame 0.
  void Start() { engine_ = std::make_unique<testsupport::TestEngine>(data_, "Test"); }
  void Frames(int count, float dt = 0.1f) { engine_->RunFrames(count, dt); }

  platform::Engine& Engine() { return engine_->Get(); }
  platform::SceneObject& Object(std::string_view path) { return engine_->Object(path); }
  template <class T>
  T& Get(std::string_view path) {
    T* found = Object(path).GetComponent<T>();
    if (!found) throw std::runtime_error("no such component on " + std::string(path));
    return *found;
  }
  template <class T>
  T& Asset(std::string_view name) {
    return dynamic_cast<T&>(*Engine().Data().Assets().Find(name));
  }

  // The "raise", "spawn", "log" and "error" lines since the last call, without their frame.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    const auto& lines = engine_->Capture().Lines();
    for (std::size_t i = seen_; i < lines.size(); ++i) {
      const std::string line = lines[i].substr(lines[i].find(' ') + 1);
      for (std::string_view kind : {"raise ", "spawn ", "log ", "error "})
        if (line.rfind(kind, 0) == 0) out.push_back(line);
    }
    seen_ = lines.size();
    return out;
  }

 private:
  testsupport::DataDir data_;
  std::unique_ptr<testsupport::TestEngine> engine_;
  std::size_t seen_ = 0;
};
