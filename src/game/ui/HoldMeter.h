#pragma once

#include "game/ui/ScoreCalculator.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

// A bar that fills while the player holds, over marks of the good and ideal timings the level's
// score calculator judges with, so the player sees when to let go. Needs a Slider on its own
// object; the marks are child elements placed along the bar when a hold begins, and on the
// first frame for a hold of `_holdLength` when data gives one, so the gold mark the start card
// names is there before the first hold.
class HoldMeter : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<HoldMeter>& t);
  // A data error for a mark that is not a child of the meter: its anchors would be another's.
  static void CheckMarks(const HoldMeter& self, platform::LoadContext& ctx);
  // A hold begins that can last at most `maxSeconds`: the bar empties and starts filling.
  void Begin(float maxSeconds);
  // The hold ended: the bar stays where it got to.
  void End();
  bool IsFilling() const { return _filling; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static void Place(platform::UIRect& mark, float from, float to);
  void PlaceMarks(float length);

  platform::Handle<ScoreCalculator> _score;
  platform::Handle<platform::UIRect> _goodMark;
  platform::Handle<platform::UIRect> _idealMark;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _holdLength;
  platform::Handle<platform::Slider> _slider;
  bool _filling = false;
};
