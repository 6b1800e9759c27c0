#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// Marks a collider as the floor that a falling ball lands on. It needs a collider on its object
// and adds a box collider when there is none.
class Floor : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Floor>&) {}

 protected:
  void OnCreate() override;
};
