/*
 * Restarts up to two independent tweens each time the component is enabled, one for scale and one
 * for opacity. The handles are kept so that the next showing can end them.
 */
#include "game/ui/EnterMotion.h"

#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/CanvasGroup.h"

TF_REGISTER_COMPONENT(EnterMotion);

void EnterMotion::Describe(platform::TypeBuilder<EnterMotion>& t) {
  t.Field("_fromScale", &EnterMotion::_fromScale)
      .Explain("the scale it grows from each time its object is shown; 1: no growth",
               "times full size");
  t.Field("_fade", &EnterMotion::_fade)
      .Explain("fade its object's CanvasGroup in from clear as well");
  t.Field("_time", &EnterMotion::_time).Explain("the duration of the entrance, in game time", "s");
}

void EnterMotion::OnEnabled() {
  platform::TweenManager& tweens = GetEngine().Tweens();
  // A showing again while the last one still runs starts over from the first pose.
  _grow.Kill();
  _fadeIn.Kill();
  // A start scale of 1 leaves the object's own scale untouched.
  if (_fromScale != 1) {
    // The tween is given only its end value, so the start pose has to be set first.
    GetTransform().SetLocalScale({_fromScale, _fromScale, _fromScale});
    _grow = tweens.Scale(GetTransform(), {1, 1, 1}, _time).SetEase(platform::Ease::OutBack);
  }
  if (_fade) {
    // Without a CanvasGroup the fade is skipped.
    if (auto* group = Object().GetComponent<platform::CanvasGroup>()) {
      group->SetAlpha(0);
      _fadeIn = tweens.Fade(*group, 1, _time);
    }
  }
}
