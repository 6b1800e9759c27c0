// Plays the press: waits until the ball stands still under the press, holds until the press
// reports the ball finished, then lets go.

#include <memory>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "app/autoplay/Players.h"
#include "events/VoidEvent.h"
#include "game/stations/Ball.h"
#include "game/stations/Press.h"
#include "game/ui/InputHandler.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace app::autoplay {
namespace {

using Quorvel::Event::Void;
using Quorvel::Event::VoidEvent;

// Frames the perfect hand takes to see that the ball has come to a stop under the press.
constexpr long kReaction = 4;
// A hold that finishes no ball within this many frames is let go.
constexpr long kGiveUp = 600;
constexpr int kPointer = 2;

class PressPlayer : public Autoplayer {
 public:
  PressPlayer(platform::Engine& engine, Hand& hand)
      : hand_(&hand),
        requested_(engine, "PressBallRequested", [this](Void) { OnRequested(); }),
        finished_(engine, "PressBallFinished", [this](Void) { ballFinished_ = true; }),
        levelFinished_(engine, "LevelFinished", [this](Void) { levelDone_ = true; }) {}

  void BeforeFrame(platform::Engine& engine, long frame) override {
    scenes_.Refresh(engine);
    const Sight* sight = nullptr;
    platform::Scene* level = SceneInPlay(scenes_, sight);
    if (level != level_.Get()) StartLevel(level);
    if (!level) return;
    const InputHandler* handler = sight->touch.FirstActive();
    const platform::SceneObject* touch = handler ? &handler->Object() : nullptr;
    if (holding_ && ballFinished_ && releaseAt_ < 0)
      releaseAt_ = frame + hand_->DelayFrames(engine.DeltaTime());
    const bool letGo = releaseAt_ >= 0 && frame >= releaseAt_;
    if (holding_ && (!touch || letGo || frame - heldSince_ > kGiveUp)) {
      engine.QueuePointer(lifted_);
      holding_ = false;
      releaseAt_ = -1;
      return;
    }
    if (holding_ || !touch || levelDone_ || sight->startPrompt.FirstActive()) return;

    const Ball* ball = sight->extra.FirstActive();
    if (!ball || !awaiting_) return;
    const platform::Vector3 now = ball->GetTransform().LocalPosition();
    const bool still = seen_ && now == last_;
    const bool moved = seen_ && now != slot_;
    if (!seen_) slot_ = now;
    seen_ = true;
    last_ = now;
    if (!still || !moved || !ball->Rigidbody().IsKinematic()) {
      stillSince_ = -1;
      return;
    }
    if (stillSince_ < 0) {
      stillSince_ = frame;
      pressDelay_ = hand_->IsPerfect() ? kReaction : hand_->DelayFrames(engine.DeltaTime());
    }
    if (frame - stillSince_ < pressDelay_) return;
    const Touch tap = TouchAt(engine, *touch, kPointer);
    engine.QueuePointer(tap.down);
    lifted_ = tap.up;
    holding_ = true;
    heldSince_ = frame;
    ballFinished_ = false;
    awaiting_ = false;
  }

 private:
  // The extra thing watched: the ball.
  using Sight = HoldSight<Press, Ball>;

  void StartLevel(platform::Scene* level) {
    level_ = platform::Handle<platform::Scene>(level);
    holding_ = false;
    releaseAt_ = -1;
    levelDone_ = false;
    awaiting_ = false;
    seen_ = false;
  }

  // A new ball is on its way: watch it from its slot until it stops under the press.
  void OnRequested() {
    awaiting_ = true;
    seen_ = false;
    stillSince_ = -1;
  }

  Hand* hand_;
  ChannelWatch<VoidEvent, Void> requested_;
  ChannelWatch<VoidEvent, Void> finished_;
  ChannelWatch<VoidEvent, Void> levelFinished_;
  PerScene<Sight> scenes_;
  platform::Handle<platform::Scene> level_;
  bool holding_ = false;
  bool levelDone_ = false;
  bool ballFinished_ = false;
  bool awaiting_ = false;
  bool seen_ = false;
  platform::Vector3 slot_;
  platform::Vector3 last_;
  long stillSince_ = -1;
  long pressDelay_ = kReaction;
  // The frame of the release decided on; -1 while none is.
  long releaseAt_ = -1;
  long heldSince_ = 0;
  platform::PointerEvent lifted_;
};

}  // namespace

std::unique_ptr<Autoplayer> MakePressPlayer(platform::Engine& engine, Hand& hand) {
  return std::make_unique<PressPlayer>(engine, hand);
}
}  // namespace app::autoplay
