// The draw list over the shipped game: the window's builder reads only what changed from one
// frame to the next, and must draw every frame as a build that reads everything would.

#include <gtest/gtest.h>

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
#include "platform/render/BoxFont.h"
#include "platform/render/DrawListBuilder.h"
#include "support/MeshDrawText.h"
#include "support/TestSupport.h"

namespace {

// The first difference of two lists' meshes, or "" when they are the same.
std::string FirstDifference(const platform::DrawList& got, const platform::DrawList& want) {
  if (got.meshes.size() != want.meshes.size())
    return std::to_string(got.meshes.size()) + " meshes, not " + std::to_string(want.meshes.size());
  for (std::size_t i = 0; i < got.meshes.size(); ++i) {
    const std::string a = testsupport::MeshDrawText(got.meshes[i]),
                      b = testsupport::MeshDrawText(want.meshes[i]);
    if (a != b) return "mesh " + std::to_string(i) + ": " + a + ", not " + b;
  }
  return "";
}

TEST(GameDrawList, EveryFrameOfTheShippedGameReadingWhatChangedDrawsWhatReadingEverythingDraws) {
  const testsupport::TempDir saves;
  long frames = 0, differing = 0;
  std::string first;
  // In a fresh run context of its own, as the runner plays a run.
  {
    platform::RunContext context;
    const platform::RunContext::Scope current(context);
    platform::Log::SetSink([](platform::Log::Level, std::string_view) {});
    platform::Files::SetPersistentDataPath(saves.String());
    const auto data = platform::DataCatalog::Load(std::string(TF_SOURCE_DIR) + "/data");
    platform::Resources::Install(&data->Assets());
    platform::Engine engine(*data);
    const app::Wiring wiring = app::GameWiring();
    platform::RunStartupHooks(engine, wiring.startupHooks);
    engine.Start(data->Game().boot);
    auto autoplayer = app::MakeAutoplayer(engine, wiring.players);
    const platform::Font font = platform::BoxFont();
    platform::DrawListBuilder changes(&font);
    platform::DrawListBuilder everything(&font, platform::DrawListBuilder::Reading::Everything);
    platform::DrawList kept, fresh;
    for (long frame = 1; frame <= 100000 && !autoplayer->IsDone(); ++frame) {
      autoplayer->BeforeFrame(engine, frame);
      engine.RunFrame(1.0f / 60);
      changes.Build(engine, kept);
      everything.Build(engine, fresh);
      ++frames;
      const std::string difference = FirstDifference(kept, fresh);
      if (difference.empty()) continue;
      if (differing++ == 0) first = "frame " + std::to_string(frame) + ", " + difference;
    }
  }
  // The whole game: every level to its end.
  EXPECT_GT(frames, 5000);
  EXPECT_EQ(differing, 0) << "first: " << first;
}

}  // namespace
