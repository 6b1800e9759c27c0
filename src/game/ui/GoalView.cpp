#include "game/ui/GoalView.h"

#include <algorithm>

#include <string>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(GoalView);

void GoalView::Describe(platform::TypeBuilder<GoalView>& t) {
  t.Field("_slider", &GoalView::_slider)
      .Explain("the bar that springs to the parts done over the goal");
  t.Operation("Init", &GoalView::Init);
  t.Operation("UpdateProgress", &GoalView::UpdateProgress);
}

void GoalView::OnCreate() {
  _goalText = Object().GetComponent<platform::Text>();
}

void GoalView::OnEnabled() {
  _goalText->SetText("");
  _slider->SetValue(0);
}

void GoalView::Init(int goal) {
  // A goal may be posted before the view has been created (it starts hidden).
  if (!_goalText.IsSet()) {
    _goalText = Object().GetComponent<platform::Text>();
    _slider->Object().SetActive(true);
  }
  _goalText->SetText("0/" + std::to_string(goal));
  _goal = goal;
  // The bar's range is the goal itself, so counts go to it undivided.
  _slider->SetMaxValue(static_cast<float>(goal));
}

void GoalView::UpdateProgress(int value) {
  if (!_slider.IsSet()) return;
  // A part finished while the level winds down is not shown past the goal ("4/3").
  const int shown = _goal > 0 ? std::min(value, _goal) : value;
  _goalText->SetText(std::to_string(shown) + "/" + std::to_string(_goal));
  // While the bar is still springing to an earlier count, only the label follows.
  if (_sliderAnimation.IsAlive()) return;
  platform::Handle<GoalView> self(this);
  platform::Handle<platform::Slider> slider = _slider;
  _sliderAnimation = GetEngine()
                         .Tweens()
                         .Value(
                             _slider->Value(), static_cast<float>(value), kSliderTime,
                             [slider](float v) { slider->SetValue(v); }, this)
                         .SetEase(platform::Ease::InOutBack)
                         .OnComplete([self] {
                           if (GoalView* view = self.Get()) view->_sliderAnimation = {};
                         });
}
