#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform::services {

// The attribution SDK's own component, which it needs on a scene object of the game.
class AdjustComponent : public Component {
 public:
  static void Describe(TypeBuilder<AdjustComponent>&) {}
};

}  // namespace platform::services
