#pragma once

// A tiny data directory and an engine running it frame by frame (tests/support), plus what the
// game code under test needs around it: its own persistent data directory and a save store
// that has never been used, assets and components found by name, and trace lines to look at
// one step at a time.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "events/BaseGameEvent.h"
#include "events/IGameEventListener.h"
#include "platform/base/Files.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "save/GameSaver.h"
#include "support/TestSupport.h"

class SceneHarness {
 public:
  SceneHarness() : previousSavePath_(platform::Files::PersistentDataPath()) {
    platform::Files::SetPersistentDataPath(save_.String());
    GameSaver::ResetForTesting();
  }
  ~SceneHarness() {
    engine_.reset();
    GameSaver::ResetForTesting();
    platform::Files::SetPersistentDataPath(previousSavePath_);
  }
  SceneHarness(const SceneHarness&) = delete;
  SceneHarness& operator=(const SceneHarness&) = delete;

  // Writes one file of the data directory, "scenes/Main.json", as given.
  SceneHarness& Put(const std::string& relativePath, std::string_view text) {
    data_.Raw(relativePath, text);
    return *this;
  }
  SceneHarness& Assets(std::string_view json) { return Put("assets/test.json", json); }
  // A whole scene file, {"objects": [...]}.
  SceneHarness& Scene(const std::string& name, std::string_view json) {
    return Put("scenes/" + name + ".json", json);
  }

  // Loads and checks the data (a DataError is thrown), then runs frame 0 with `first`.
  platform::Engine& Start(const std::string& first) {
    if (!std::filesystem::exists(data_.FileAt("game.json")))
      data_.Game("{\"boot\": \"" + first + "\"}");
    engine_ = std::make_unique<testsupport::TestEngine>(data_, first);
    return engine_->Get();
  }

  void SetDeltaTime(float dt) { dt_ = dt; }
  void RunFrames(int count) { engine_->RunFrames(count, dt_); }
  // Runs frames until the given one has run.
  void RunUntil(long frame) {
    while (engine_->Get().Frame() < frame) engine_->RunFrames(1, dt_);
  }

  platform::Engine& GetEngine() { return engine_->Get(); }

  template <class T>
  T& Asset(std::string_view name) {
    auto* asset = dynamic_cast<T*>(GetEngine().Data().Assets().Find(name));
    if (!asset) throw std::invalid_argument("no asset of that type named " + std::string(name));
    return *asset;
  }
  platform::SceneObject& Object(std::string_view scene, std::string_view path) {
    platform::Scene* s = GetEngine().FindScene(scene);
    platform::SceneObject* o = s ? s->FindPath(path) : nullptr;
    if (!o)
      throw std::invalid_argument("no object " + std::string(path) + " in " + std::string(scene));
    return *o;
  }
  template <class T>
  T& Get(std::string_view scene, std::string_view path) {
    T* c = Object(scene, path).GetComponent<T>();
    if (!c) throw std::invalid_argument("no such component on " + std::string(path));
    return *c;
  }

  // Every trace and log line so far, "<frame> <kind> <text>".
  const std::vector<std::string>& Lines() const { return engine_->Capture().Lines(); }
  // The lines written since the last call.
  std::vector<std::string> TakeLines() {
    const auto& all = Lines();
    std::vector<std::string> out(all.begin() + static_cast<long>(taken_), all.end());
    taken_ = all.size();
    return out;
  }
  // The lines of one kind ("raise", "log"), as "<kind> <text>" without their frames.
  std::vector<std::string> LinesOf(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& line : engine_->Capture().Lines(kind))
      out.push_back(std::string(kind) + line.substr(line.find(' ')));
    return out;
  }
  // The lines of one kind written since the last TakeLines, likewise.
  std::vector<std::string> TakeLinesOf(std::string_view kind) {
    const std::string prefix = std::string(kind) + " ";
    std::vector<std::string> out;
    for (const auto& line : TakeLines()) {
      const auto rest = line.substr(line.find(' ') + 1);
      if (rest.rfind(prefix, 0) == 0 || rest == kind) out.push_back(rest);
    }
    return out;
  }

  std::string SaveFilePath() const { return (save_.Path() / "Prog" / "SData.json").string(); }

 private:
  testsupport::DataDir data_;
  testsupport::TempDir save_;
  std::string previousSavePath_;
  std::unique_ptr<testsupport::TestEngine> engine_;
  float dt_ = 1.0f / 60.0f;
  std::size_t taken_ = 0;
};

// Listens to a channel while it lives and notes what `note` makes of each raise, as a test's
// view of the moment of the raise (the time scale, the record, an opacity...).
template <class T>
class RaiseProbe : public Quorvel::Event::IGameEventListener<T> {
 public:
  RaiseProbe(Quorvel::Event::BaseGameEvent<T>& channel, std::function<std::string(const T&)> note)
      : channel_(channel), note_(std::move(note)) {
    channel_.RegisterListener(this);
  }
  ~RaiseProbe() override { channel_.UnregisterListener(this); }
  RaiseProbe(const RaiseProbe&) = delete;
  RaiseProbe& operator=(const RaiseProbe&) = delete;

  void OnEventRaised(T item) override { seen.push_back(note_(item)); }
  std::vector<std::string> seen;

 private:
  Quorvel::Event::BaseGameEvent<T>& channel_;
  std::function<std::string(const T&)> note_;
};
