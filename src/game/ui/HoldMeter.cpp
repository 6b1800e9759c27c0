/*
 * Shows a hold as a slider measured in seconds, with two marks anchored at fractions of the same
 * length. Begin sets the scale, empties the bar and places the marks; OnFrame then adds frame time
 * until End. The slider's value is itself the elapsed time, so there is no separate timer.
 */
#include "game/ui/HoldMeter.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(HoldMeter);

void HoldMeter::Describe(platform::TypeBuilder<HoldMeter>& t) {
  t.Field("_score", &HoldMeter::_score).Explain("the judge whose timing bands the marks show");
  t.Field("_goodMark", &HoldMeter::_goodMark)
      .Explain("the mark of the good band, a child of the meter");
  t.Field("_idealMark", &HoldMeter::_idealMark)
      .Explain("the mark of the ideal band, a child of the meter");
  t.Field("_holdLength", &HoldMeter::_holdLength)
      .Explain(
          "the longest hold, for which the marks stand from the first frame; unset: the marks "
          "move at the first hold",
          "s");
  t.Operation("Begin", &HoldMeter::Begin);
  t.Operation("End", &HoldMeter::End);
  t.CheckAgainstScene(&HoldMeter::CheckMarks);
}

void HoldMeter::CheckMarks(const HoldMeter& self, platform::LoadContext& ctx) {
  for (const auto& [field, mark] : {std::pair{"_goodMark", self._goodMark.Get()},
                                    std::pair{"_idealMark", self._idealMark.Get()}}) {
    // An unset mark is passed over here; only a mark with another parent fails.
    if (!mark || mark->Object().Parent() == &self.Object()) continue;
    auto scope = ctx.Enter(field);
    ctx.Fail("the mark '" + mark->Object().Path() + "' is not a child of the meter '" +
             self.Object().Path() + "': a mark stands along its parent's rectangle");
  }
}

void HoldMeter::OnCreate() {
  _slider = Object().GetComponent<platform::Slider>();
  // Found, not set in data: a missing one is reported as what the object lacks.
  _slider.SetSite(std::make_shared<const std::string>(
      Label() + ", field '_slider' (a Slider on the meter's own object)"));
}

void HoldMeter::Begin(float maxSeconds) {
  // The length becomes a divisor in PlaceMarks, so zero or a negative hold is replaced by one
  // second.
  const float length = maxSeconds > 0 ? maxSeconds : 1;
  _slider->SetMaxValue(length);
  _slider->SetValue(0);
  PlaceMarks(length);
  _filling = true;
}

void HoldMeter::OnFirstFrame() {
  // Only the scale and the marks are prepared; filling waits for Begin, which places them again
  // for its own length.
  if (const auto* length = _holdLength.Get(); length && length->Value() > 0) {
    _slider->SetMaxValue(length->Value());
    PlaceMarks(length->Value());
  }
}

void HoldMeter::PlaceMarks(float length) {
  const ScoreCalculator::Band good = _score->GoodBand();
  const ScoreCalculator::Band ideal = _score->IdealBand();
  // For a two-second hold, a band from 0.5 to 1 second gets the anchors 0.25 and 0.5.
  Place(*_goodMark, good.above / length, good.upTo / length);
  Place(*_idealMark, ideal.above / length, ideal.upTo / length);
}

void HoldMeter::End() {
  // The value is left alone; the next Begin resets it.
  _filling = false;
}

void HoldMeter::OnFrame() {
  if (_filling) _slider->SetValue(_slider->Value() + GetEngine().DeltaTime());
}

void HoldMeter::Place(platform::UIRect& mark, float from, float to) {
  // A band reaching past the hold is cut at the bar's end, and one wholly past it shrinks to zero
  // width there. Only x changes, so the mark keeps its vertical anchors.
  mark.anchorMin.x = std::clamp(from, 0.0f, 1.0f);
  mark.anchorMax.x = std::clamp(to, 0.0f, 1.0f);
}
