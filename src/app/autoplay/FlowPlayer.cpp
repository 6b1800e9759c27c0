// Plays the flow around every level: taps the start prompt, and once the level's grade is out
// taps the next-level button (or restart, when that is all the result offers); done when every
// level of the list has been passed once.

#include <memory>
#include <optional>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "events/GameEvents.h"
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
    if (publishedFrame_ && frame - *publishedFrame_ >= kResultPause) {
      if (platform::SceneObject* next = FindActiveWith<platform::Button>(engine, "NextLevel")) {
        Tap(engine, *next);
        tappedNext_ = true;
        publishedFrame_.reset();
      } else if (platform::SceneObject* again =
                     FindActiveWith<platform::Button>(engine, "Restart")) {
        // A failed level offers only a restart: play it again.
        Tap(engine, *again);
        publishedFrame_.reset();
      } else if (!FindActiveWith<LevelManager>(engine)) {
        // A level played on its own has no list to go on with.
        ++passed_;
        publishedFrame_.reset();
      }
      return;
    }
    platform::SceneObject* prompt = FindActiveWith<platform::Button>(engine, "StartUI");
    if (!prompt) {
      prompt_.Reset();
      return;
    }
    if (prompt_.Get() != prompt) {
      prompt_ = platform::Handle<platform::SceneObject>(prompt);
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
    engine.QueuePointer(PointerAt(engine, element, platform::PointerEvent::Kind::Down, kPointer));
    liftAt_ = PointerAt(engine, element, platform::PointerEvent::Kind::Up, kPointer);
    if (levelCount_ == 0) levelCount_ = CountLevels(engine);
  }

  static int CountLevels(const platform::Engine& engine) {
    for (const auto& scene : engine.Scenes())
      for (const auto& root : scene->Roots())
        for (LevelManager* manager : root->GetComponentsInChildren<LevelManager>(true))
          return manager->LevelCount();
    return 1;
  }

  ChannelWatch<IntEvent, int> scorePublished_;
  std::optional<long> publishedFrame_;
  std::optional<platform::PointerEvent> liftAt_;
  bool tappedNext_ = false;
  platform::Handle<platform::SceneObject> prompt_;
  long promptSince_ = 0;
  int levelCount_ = 0;
  int passed_ = 0;
};

const bool kRegistered = [] {
  AutoplayRegistry::Add(
      [](platform::Engine& engine) { return std::make_unique<FlowPlayer>(engine); });
  return true;
}();

}  // namespace
}  // namespace app::autoplay
