// The draw list over the shipped game: the window's builder reads only what changed from one
// frame to the next, and must draw every frame as a build that reads everything would.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/BoxFont.h"
#include "platform/render/DrawListBuilder.h"
#include "support/MeshDrawText.h"
#include "support/ShippedGame.h"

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
  long frames = 0, differing = 0;
  std::string first;
  {
    testsupport::ShippedGame game;
    const platform::Font font = platform::BoxFont();
    platform::DrawListBuilder changes(&font);
    platform::DrawListBuilder everything(&font, platform::DrawListBuilder::Reading::Everything);
    platform::DrawList kept, fresh;
    frames = game.Play([&](long frame) {
      changes.Build(game.Engine(), kept);
      everything.Build(game.Engine(), fresh);
      const std::string difference = FirstDifference(kept, fresh);
      if (!difference.empty() && differing++ == 0)
        first = "frame " + std::to_string(frame) + ", " + difference;
    });
  }
  // The whole game: every level to its end.
  EXPECT_GT(frames, 5000);
  EXPECT_EQ(differing, 0) << "first: " << first;
}

}  // namespace
