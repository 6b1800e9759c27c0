#include "platform/ui/CanvasGroup.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha_);
  t.Operation("SetAlpha", &CanvasGroup::SetAlpha);
}

}  // namespace platform
