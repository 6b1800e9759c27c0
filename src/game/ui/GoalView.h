#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/time/Tween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The level goal on screen: "done/goal" on its own label and a bar that springs to each count.
class GoalView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<GoalView>& t);
  void Init(int goal);
  void UpdateProgress(int value);

 protected:
  void OnCreate() override;
  void OnEnabled() override;

 private:
  static constexpr float kSliderTime = 0.15f;

  platform::Handle<platform::Slider> _slider;
  platform::Handle<platform::Text> _goalText;
  int _goal = 0;
  platform::TweenHandle _sliderAnimation;
};
