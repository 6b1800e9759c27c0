#pragma once

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

// Marks a collider that kicks a ball touching it.
class SpeedBooster : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<SpeedBooster>&) {}
};
