// The shipped game's UI on the screens players have: from a tall phone to a tablet, every
// element of the engine's one UI layout stays whole on the screen in every frame of a whole
// game, start cards, play, results and the end-of-game banner included.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/UILayout.h"
#include "support/ShippedGame.h"

namespace {

// Reference pixels an element may stand past an edge by rounding.
constexpr float kSlack = 0.5f;

TEST(ShippedUiLayout, EveryElementStaysOnScreenFromTallPhonesToTablets) {
  const struct {
    const char* screen;
    float width;  // of the 960 reference pixels high
  } screens[] = {
      {"9:21", 960.0f * 9 / 21},
      {"390x844 less a notch and a home bar", 960.0f * 390 / (844 - 47 - 34)},
      {"9:16", 540},
      {"3:4", 720},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    testsupport::ShippedGame game(s.width);
    std::string first;
    long outside = 0;
    const long frames = game.Play([&](long frame) {
      for (const platform::UIElement& e : game.Engine().LayOutUi().Elements()) {
        if (e.alpha <= 0) continue;
        const platform::ScreenRect& r = e.onScreen;
        if (r.left >= -kSlack && r.top >= -kSlack && r.right <= s.width + kSlack &&
            r.bottom <= 960 + kSlack)
          continue;
        if (outside++ == 0)
          first = "frame " + std::to_string(frame) + ": " + e.object->Path() + " at [" +
                  std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
                  std::to_string(r.right) + ", " + std::to_string(r.bottom) + "]";
      }
    });
    EXPECT_GT(frames, 5000) << "the whole game";
    EXPECT_EQ(outside, 0) << "first: " << first;
  }
}

}  // namespace
