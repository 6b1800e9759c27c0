#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// Marks a collider that kicks a ball touching it.
class SpeedBooster : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<SpeedBooster>&) {}
};
