// Plays the flow around every level: taps the start prompt, and once the level's grade is out
// taps the next-level button (or restart, when that is all the result offers); done when every
// level of the list has been passed once.

#include <memory>
#include <optional>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "app/autoplay/Players.h"
#include "events/IntEvent.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace app::autoplay {
namespace {

// Frames a player takes to read a prompt, and to look at the result before going on.
constexpr long kPromptPause = 30;
constexpr long kResultPause = 90;
// A prompt still showing this long after a tap is tapped again.
constexpr long kRetapPause = 60;
constexpr int kPointer = 0;

class FlowPlayer : public Autoplayer {
 public:
  explicit FlowPlayer(platform::Engine& engine)
      : scorePublished_(engine, "ScorePublished",
                        [this, &engine](int) { publishedFrame_ = engine.Frame(); }) {}

  void BeforeFrame(platform::Engine& engine, long frame) override {
    if (liftAt_) {
      engine.QueuePointer(*liftAt_);
      liftAt_.reset();
      if (tappedNext_) ++passed_;
      tappedNext_ = false;
      return;
    }
    scenes_.Refresh(engine);
    if (publishedFrame_ && frame - *publishedFrame_ >= kResultPause) {
      if (const platform::Button* next = FirstActive(&Sight::next)) {
        Tap(engine, next->Object());
        tappedNext_ = true;
        publishedFrame_.reset();
      } else if (const platform::Button* again = FirstActive(&Sight::restart)) {
        // A failed level offers only a restart: play it again.
        Tap(engine, again->Object());
        publishedFrame_.reset();
      } else if (!FirstActive(&Sight::levels)) {
        // A level played on its own has no list to go on with.
        ++passed_;
        publishedFrame_.reset();
      }
      return;
    }
    const platform::Button* button = FirstActive(&Sight::startPrompt);
    const platform::SceneObject* prompt = button ? &button->Object() : nullptr;
    if (!prompt) {
      prompt_.Reset();
      return;
    }
    if (prompt_.Get() != prompt) {
      prompt_ = platform::Handle<const platform::SceneObject>(prompt);
      promptSince_ = frame;
    }
    if (frame - promptSince_ >= kPromptPause) {
      Tap(engine, *prompt);
      promptSince_ = frame + kRetapPause - kPromptPause;
    }
  }

  bool IsDone() const override { return levelCount_ > 0 && passed_ >= levelCount_; }

 private:
  void Tap(platform::Engine& engine, const platform::SceneObject& element) {
    const Touch tap = TouchAt(engine, element, kPointer);
    engine.QueuePointer(tap.down);
    liftAt_ = tap.up;
    if (levelCount_ == 0) levelCount_ = CountLevels();
  }

  // The level list of the first level manager loaded, active or not.
  int CountLevels() const {
    for (const auto& bound : scenes_.All())
      if (const LevelManager* manager = bound.bundle.levels.FirstAny())
        return manager->LevelCount();
    return 1;
  }

  // What the player watches in each loaded scene: the result's buttons, the start prompt, the
  // level list.
  struct Sight {
    Found<platform::Button> next;
    Found<platform::Button> restart;
    Found<platform::Button> startPrompt;
    Found<LevelManager> levels;
    void Bind(const platform::Scene& scene) {
      next.Collect(scene, "NextLevel");
      restart.Collect(scene, "Restart");
      startPrompt.Collect(scene, "StartUI");
      levels.Collect(scene);
    }
  };

  // The first active one of these, over the loaded scenes in order.
  template <class C>
  const C* FirstActive(Found<C> Sight::*which) const {
    for (const auto& bound : scenes_.All())
      if (const C* found = (bound.bundle.*which).FirstActive()) return found;
    return nullptr;
  }

  ChannelWatch<IntEvent, int> scorePublished_;
  PerScene<Sight> scenes_;
  std::optional<long> publishedFrame_;
  std::optional<platform::PointerEvent> liftAt_;
  bool tappedNext_ = false;
  platform::Handle<const platform::SceneObject> prompt_;
  long promptSince_ = 0;
  int levelCount_ = 0;
  int passed_ = 0;
};

}  // namespace

std::unique_ptr<Autoplayer> MakeFlowPlayer(platform::Engine& engine, Hand&) {
  return std::make_unique<FlowPlayer>(engine);
}
}  // namespace app::autoplay
