/*
 * Judges single actions by hold time or by a flag, raises the matching verdict channel and keeps a
 * running count in `_badScores`. At the end of a level Publish compares either that count or the
 * level timer with three thresholds and raises at most one grade. The judging calls therefore have
 * to come before PublishEndScore, and nothing here sets the count back to zero. `_raiseResponders`
 * gates the verdict channels but not the published grade.
 */
#include "game/ui/ScoreCalculator.h"

#include <functional>

#include "platform/base/Trace.h"
#include "platform/data/LoadContext.h"

TF_REGISTER_COMPONENT(ScoreCalculator);

void ScoreCalculator::ReadBound(ScoreCalculator& self, float ScoreCalculator::*bound,
                                const nlohmann::json& value, platform::LoadContext& ctx) {
  platform::FieldCodec<float>::Read(value, self.*bound, ctx);
  // Written as a negated range so that a NaN, which fails both comparisons, is refused along with
  // values outside 0 to 1.
  if (!(self.*bound >= 0 && self.*bound <= 1))
    ctx.Fail("a timing bound is the seconds a hold lasted, from 0 to 1 s, not " +
             platform::Trace::Format(self.*bound));
}

void ScoreCalculator::Describe(platform::TypeBuilder<ScoreCalculator>& t) {
  using S = ScoreCalculator;
  // What CalculateScore(float) judges is the seconds a hold lasted (the drill's screw inside the
  // ring), and a bound only reaches 1 s.
  const auto bound = [&](const char* name, float byDefault,
                         void (*read)(S&, const nlohmann::json&, platform::LoadContext&)) {
    // `byDefault` is copied into the closure because the parameter is gone once `bound` returns,
    // while the stored function may be called later.
    t.Field(name, read, std::function<nlohmann::json()>([byDefault]() -> nlohmann::json {
              return {{"type", "number"},
                      {"minimum", 0},
                      {"maximum", 1},
                      {"default", platform::schema::Number(byDefault)},
                      {"description", "a number from 0 to 1"}};
            }))
        .Explain(
            "a bound of the timing bands: the seconds a hold lasted (the drill's screw inside the "
            "ring), at most 1",
            "s");
  };
  // These lambdas capture nothing, which lets them convert to the plain function pointer `bound`
  // takes. That is why each one names its member in its own body.
  bound("_badTime", kBadTime, [](S& s, const nlohmann::json& j, platform::LoadContext& ctx) {
    ReadBound(s, &S::_badTime, j, ctx);
  });
  bound("_goodTime", kGoodTime, [](S& s, const nlohmann::json& j, platform::LoadContext& ctx) {
    ReadBound(s, &S::_goodTime, j, ctx);
  });
  bound("_idealTime", kIdealTime, [](S& s, const nlohmann::json& j, platform::LoadContext& ctx) {
    ReadBound(s, &S::_idealTime, j, ctx);
  });
  bound("_goodTimeAfter", kGoodTimeAfter,
        [](S& s, const nlohmann::json& j, platform::LoadContext& ctx) {
          ReadBound(s, &S::_goodTimeAfter, j, ctx);
        });
  t.Field("_onBadScore", &S::_onBadScore).Explain("raised for a bad verdict");
  t.Field("_onGoodScore", &S::_onGoodScore).Explain("raised for a good verdict");
  t.Field("_onIdealScore", &S::_onIdealScore).Explain("raised for an ideal verdict");
  t.Field("_onScorePublished", &S::_onScorePublished)
      .Explain("raised with the grade: 0 one star, 1 two stars, 2 three stars");
  t.Field("_oneStarReq", &S::_oneStarReq)
      .Explain("a value at or above it grades one star (the failing grade)");
  t.Field("_twoStarReq", &S::_twoStarReq)
      .Explain("a value at or above it, below _oneStarReq, grades two stars");
  t.Field("_threeStarReq", &S::_threeStarReq)
      .Explain(
          "a value at or above it, below _twoStarReq, grades three stars; below it nothing is "
          "published");
  t.Field("_timer", &S::_timer).Explain("the level timer PublishTimerScore grades", "s");
  t.Field("_raiseResponders", &S::_raiseResponders).Explain("raise the verdict channels");
  // The casts pick one overload each; a bare &S::CalculateScore would be ambiguous. Both are
  // registered under the same name and differ only in the argument type.
  t.Operation("CalculateScore", static_cast<void (S::*)(float)>(&S::CalculateScore));
  t.Operation("CalculateScore", static_cast<void (S::*)(bool)>(&S::CalculateScore));
  t.Operation("CalculateScoreWithCounter", &S::CalculateScoreWithCounter);
  t.Operation("CalculateIdealScore", &S::CalculateIdealScore);
  t.Operation("PublishTimerScore", &S::PublishTimerScore);
  t.Operation("PublishEndScore", &S::PublishEndScore);
}

void ScoreCalculator::Raise(const platform::Handle<VoidEvent>& channel) const {
  if (_raiseResponders) channel->Raise();
}

void ScoreCalculator::CountBad() {
  // The count changes before anyone hears the verdict.
  ++_badScores;
  Raise(_onBadScore);
}

// The bounds are upper limits tested in ascending order, so each band starts just above the
// previous bound. With the default bounds and responders on, 0.5 is bad, 0.6 good, 0.785 ideal,
// 0.8 good again and 0.9 bad. Testing a later bound first would let its band swallow the earlier
// ones.
void ScoreCalculator::CalculateScore(float timer) {
  // First band that holds wins; a timing that is not a number holds none and is bad.
  if (timer <= _badTime)
    CountBad();
  else if (timer <= _goodTime && _raiseResponders)
    _onGoodScore->Raise();
  else if (timer <= _idealTime && _raiseResponders)
    _onIdealScore->Raise();
  else if (timer <= _goodTimeAfter && _raiseResponders)
    _onGoodScore->Raise();
  else
    CountBad();
}

void ScoreCalculator::CalculateScoreWithCounter(bool countScore) {
  ++_badScores;
  if (countScore)
    Raise(_onIdealScore);
  else
    Raise(_onBadScore);
}

void ScoreCalculator::CalculateScore(bool countBadScore) {
  if (countBadScore)
    CountBad();
  else
    Raise(_onIdealScore);
}

// The negation yields a bool, so this reaches the flag overload and not the timing one: true
// raises the ideal verdict, false counts a bad one.
void ScoreCalculator::CalculateIdealScore(bool countIdealScore) {
  CalculateScore(!countIdealScore);
}

void ScoreCalculator::PublishTimerScore() {
  Publish(_timer->Value());
}

void ScoreCalculator::PublishEndScore() {
  Publish(static_cast<float>(_badScores));
}

// Higher is worse. The thresholds are tested from the top down, so `_oneStarReq` has to be the
// largest and `_threeStarReq` the smallest. With 5, 3 and 0, a value of 6 publishes 0, a value of
// 3 publishes 1 and a value of 2 publishes 2. A value below the smallest, or a NaN, publishes
// nothing.
void ScoreCalculator::Publish(float value) const {
  if (value >= _oneStarReq->Value())
    _onScorePublished->Raise(0);
  else if (value >= _twoStarReq->Value())
    _onScorePublished->Raise(1);
  else if (value >= _threeStarReq->Value())
    _onScorePublished->Raise(2);
}
