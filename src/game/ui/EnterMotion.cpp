#include "game/ui/EnterMotion.h"

#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/CanvasGroup.h"

TF_REGISTER_COMPONENT(EnterMotion);

void EnterMotion::Describe(platform::TypeBuilder<EnterMotion>& t) {
  t.Field("_fromScale", &EnterMotion::_fromScale);
  t.Field("_fade", &EnterMotion::_fade);
  t.Field("_time", &EnterMotion::_time);
}

void EnterMotion::OnEnabled() {
  platform::TweenManager& tweens = GetEngine().Tweens();
  // A showing again while the last one still runs starts over from the first pose.
  _grow.Kill();
  _fadeIn.Kill();
  if (_fromScale != 1) {
    GetTransform().SetLocalScale({_fromScale, _fromScale, _fromScale});
    _grow = tweens.Scale(GetTransform(), {1, 1, 1}, _time).SetEase(platform::Ease::OutBack);
  }
  if (_fade) {
    if (auto* group = Object().GetComponent<platform::CanvasGroup>()) {
      group->SetAlpha(0);
      _fadeIn = tweens.Fade(*group, 1, _time);
    }
  }
}
