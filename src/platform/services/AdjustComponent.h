#pragma once

#include "platform/object/Component.h"
#include "platform/data/TypeBuilder.h"

namespace platform::services {

// The attribution SDK's own component, which it needs on a scene object of the game.
class AdjustComponent : public Component {
 public:
  static void Describe(TypeBuilder<AdjustComponent>&) {}
};

}  // namespace platform::services
