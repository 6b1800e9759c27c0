#pragma once

#include "events/IntEvent.h"
#include "events/VoidEvent.h"
#include "platform/object/Component.h"
#include "references/Variable.h"

// Judges each action bad, good or ideal, counts the bad ones, and at the end of a level turns
// the count or the level timer into a star grade (0 one star, 1 two, 2 three).
class ScoreCalculator : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ScoreCalculator>& t);

  // The timings judged ideal: above the first bound, at most the second.
  struct Band {
    float above;
    float upTo;
  };
  Band IdealBand() const { return {_goodTime, _idealTime}; }
  // The timings judged good or ideal.
  Band GoodBand() const { return {_badTime, _goodTimeAfter}; }

  void CalculateScore(float timer);
  void CalculateScoreWithCounter(bool countScore);
  void CalculateScore(bool countBadScore);
  void CalculateIdealScore(bool countIdealScore);
  void PublishTimerScore();
  void PublishEndScore();

 private:
  using VoidEvent = Quorvel::Event::VoidEvent;
  void CountBad();
  void Raise(const platform::Handle<VoidEvent>& channel) const;
  void Publish(float value) const;
  static void ReadBound(ScoreCalculator& self, float ScoreCalculator::*bound,
                        const nlohmann::json& value, platform::LoadContext& ctx);

  // The bounds' defaults, named once for the fields and the schema.
  static constexpr float kBadTime = 0.5f, kGoodTime = 0.78f, kIdealTime = 0.79f,
                         kGoodTimeAfter = 0.85f;
  float _badTime = kBadTime;
  float _goodTime = kGoodTime;
  float _idealTime = kIdealTime;
  float _goodTimeAfter = kGoodTimeAfter;
  platform::Handle<VoidEvent> _onBadScore;
  platform::Handle<VoidEvent> _onGoodScore;
  platform::Handle<VoidEvent> _onIdealScore;
  platform::Handle<IntEvent> _onScorePublished;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _oneStarReq;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _twoStarReq;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _threeStarReq;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _timer;
  bool _raiseResponders = true;
  int _badScores = 0;
};
