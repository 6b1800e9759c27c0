#include "platform/ui/CanvasGroup.h"

#include "platform/data/TypeBuilder.h"
#include "platform/time/Tween.h"

namespace platform {

TF_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha_)
      .Explain("the opacity of the element and everything below it", "0..1 fraction");
  t.Operation("SetAlpha", &CanvasGroup::SetAlpha);
}

// Beside the group rather than in the tween library, which lies below the UI and knows none of
// its components.
TweenHandle TweenManager::Fade(CanvasGroup& target, float to, float duration) {
  const float from = target.Alpha();
  CanvasGroup* group = &target;
  return Add(&target, duration,
             [group, from, to](float e) { group->SetAlpha(from + (to - from) * e); });
}

}  // namespace platform
