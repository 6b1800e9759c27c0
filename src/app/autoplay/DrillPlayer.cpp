// Plays the drill: presses once the drill is in the ring (or at once for the opening screw),
// counts the screw's time as the drill does, and lets go on the first frame that lands inside
// the ideal band; a human hand aims at the band's middle and lets go early or late by its
// timing error for that hold.

#include <memory>
#include <optional>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "app/autoplay/Players.h"
#include "events/FloatEvent.h"
#include "events/VoidEvent.h"
#include "game/stations/Drill.h"
#include "game/ui/InputHandler.h"
#include "game/ui/ScoreCalculator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace app::autoplay {
namespace {

using Quorvel::Event::Void;
using Quorvel::Event::VoidEvent;

// Frames the perfect hand takes to react to the drill being ready.
constexpr long kReaction = 12;
// A press that starts no screw within this many frames is given up.
constexpr long kGiveUp = 120;
constexpr int kPointer = 1;

class DrillPlayer : public Autoplayer {
 public:
  DrillPlayer(platform::Engine& engine, Hand& hand)
      : hand_(&hand),
        entered_(engine, "DrillCircleEntered", [this](Void) { OnEntered(); }),
        screwStart_(engine, "DrillScrewStart", [this, &engine](float) { OnScrewStart(engine); }),
        screwEnd_(engine, "DrillScrewEnd", [this](float) { OnScrewEnd(); }),
        finished_(engine, "LevelFinished", [this](Void) { levelFinished_ = true; }) {}

  void BeforeFrame(platform::Engine& engine, long frame) override {
    scenes_.Refresh(engine);
    const Sight* sight = nullptr;
    platform::Scene* level = SceneInPlay(scenes_, sight);
    if (level != level_.Get()) StartLevel(level);
    if (!level) return;
    const InputHandler* handler = sight->touch.FirstActive();
    const platform::SceneObject* touch = handler ? &handler->Object() : nullptr;
    if (state_ != State::Idle && !touch) {
      // The touch area went away under the finger: lift it all the same.
      engine.QueuePointer(lifted_);
      state_ = State::Idle;
      return;
    }
    if (!touch || levelFinished_ || sight->startPrompt.FirstActive()) return;

    switch (state_) {
      case State::Idle: {
        if (!opening_ && !inRing_) return;
        if (readySince_ < 0) {
          readySince_ = frame;
          pressDelay_ = hand_->IsPerfect() ? kReaction : hand_->DelayFrames(engine.DeltaTime());
        }
        if (frame - readySince_ < pressDelay_) return;
        const Touch tap = TouchAt(engine, *touch, kPointer);
        engine.QueuePointer(tap.down);
        lifted_ = tap.up;
        state_ = State::Pressed;
        pressedAt_ = frame;
        inRing_ = false;
        return;
      }
      case State::Pressed:
        if (frame - pressedAt_ > kGiveUp) Release(engine);
        return;
      case State::Screwing: {
        // The drill adds each frame's time after the frame of the press; so do we.
        if (frame - 1 > screwFrame_) held_ += engine.DeltaTime();
        const float next = held_ + engine.DeltaTime();
        if (hand_->IsPerfect()) {
          if (next > IdealBand(*sight).above) Release(engine);
          return;
        }
        if (!aim_) {
          const ScoreCalculator::Band ideal = IdealBand(*sight);
          const float middle = (ideal.above + ideal.upTo) / 2;
          aim_ = middle + static_cast<float>(hand_->HoldError(middle));
        }
        // Let go on the frame whose count comes nearest the moment aimed at.
        if (next - engine.DeltaTime() / 2 >= *aim_) Release(engine);
        return;
      }
      case State::TimedOut:
        Release(engine);
        return;
      case State::Released:
        return;
    }
  }

 private:
  // Pressed: waiting for the screw to start; TimedOut: the screw ended while still held.
  enum class State { Idle, Pressed, Screwing, Released, TimedOut };

  // The extra thing watched: the judge of the grades.
  using Sight = HoldSight<Drill, ScoreCalculator>;

  static ScoreCalculator::Band IdealBand(const Sight& sight) {
    if (const ScoreCalculator* judge = sight.extra.FirstActive()) return judge->IdealBand();
    return {0.78f, 0.79f};
  }

  void StartLevel(platform::Scene* level) {
    level_ = platform::Handle<platform::Scene>(level);
    state_ = State::Idle;
    opening_ = true;
    inRing_ = false;
    levelFinished_ = false;
    readySince_ = -1;
  }

  void Release(platform::Engine& engine) {
    engine.QueuePointer(lifted_);
    state_ = state_ == State::Screwing ? State::Released : State::Idle;
  }

  void OnEntered() {
    inRing_ = true;
    readySince_ = -1;
  }
  void OnScrewStart(const platform::Engine& engine) {
    if (state_ != State::Pressed) return;
    state_ = State::Screwing;
    screwFrame_ = engine.Frame();
    held_ = 0;
    aim_.reset();
  }
  void OnScrewEnd() {
    if (state_ == State::Idle) return;
    state_ = state_ == State::Screwing ? State::TimedOut : State::Idle;
    opening_ = false;
    readySince_ = -1;
  }

  Hand* hand_;
  ChannelWatch<VoidEvent, Void> entered_;
  ChannelWatch<FloatEvent, float> screwStart_;
  ChannelWatch<FloatEvent, float> screwEnd_;
  ChannelWatch<VoidEvent, Void> finished_;
  PerScene<Sight> scenes_;
  platform::Handle<platform::Scene> level_;
  State state_ = State::Idle;
  bool opening_ = true;
  bool inRing_ = false;
  bool levelFinished_ = false;
  long readySince_ = -1;
  long pressDelay_ = kReaction;
  // The seconds held at which a human hand lets go, drawn once a screw.
  std::optional<float> aim_;
  long pressedAt_ = 0;
  long screwFrame_ = 0;
  float held_ = 0;
  platform::PointerEvent lifted_;
};

}  // namespace

std::unique_ptr<Autoplayer> MakeDrillPlayer(platform::Engine& engine, Hand& hand) {
  return std::make_unique<DrillPlayer>(engine, hand);
}
}  // namespace app::autoplay
