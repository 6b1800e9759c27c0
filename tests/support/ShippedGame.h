#pragma once

#include <memory>
#include <string>

#include "app/Autoplayer.h"
#include "app/Wiring.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Startup.h"
#include "platform/data/DataCatalog.h"
#include "support/TestSupport.h"

namespace testsupport {

// The shipped game from its boot scene, played by the built-in players, in a run context of
// its own as the runner plays a run, with a fresh save folder and no log output. `Play` steps
// it at 60 frames a second to the players' end, calling `each(frame)` after every frame.
class ShippedGame {
 public:
  explicit ShippedGame(float screenWidth = 540)
      : scope_(context_),
        data_((Quiet(saves_), platform::DataCatalog::Load(std::string(TF_SOURCE_DIR) + "/data"))),
        engine_(Started(*data_, screenWidth)),
        autoplayer_(app::MakeAutoplayer(*engine_, wiring_.players)) {}

  platform::Engine& Engine() { return *engine_; }

  // The number of frames played.
  template <typename Each>
  long Play(Each each, long limit = 100000) {
    long frames = 0;
    for (long frame = 1; frame <= limit && !autoplayer_->IsDone(); ++frame) {
      autoplayer_->BeforeFrame(*engine_, frame);
      engine_->RunFrame(1.0f / 60);
      ++frames;
      each(frame);
    }
    return frames;
  }

 private:
  static void Quiet(const TempDir& saves) {
    platform::Log::SetSink([](platform::Log::Level, std::string_view) {});
    platform::Files::SetPersistentDataPath(saves.String());
  }
  std::unique_ptr<platform::Engine> Started(const platform::DataCatalog& data, float width) {
    platform::Resources::Install(&data.Assets());
    auto engine = std::make_unique<platform::Engine>(data);
    engine->SetScreenSize(width, 960);
    platform::RunStartupHooks(*engine, wiring_.startupHooks);
    engine->Start(data.Game().boot);
    return engine;
  }

  const TempDir saves_;
  platform::RunContext context_;
  const platform::RunContext::Scope scope_;
  const app::Wiring wiring_ = app::GameWiring();
  std::unique_ptr<platform::DataCatalog> data_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<app::Autoplayer> autoplayer_;
};

}  // namespace testsupport
