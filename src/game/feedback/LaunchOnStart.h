#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"

// Gives the rigid body on its object one impulse on its first frame: a dropped prop leaves the
// way it fell instead of landing where the next thing rides through it.
class LaunchOnStart : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LaunchOnStart>& t);

 protected:
  void OnFirstFrame() override;

 private:
  // World space, as the rigid body's impulses are.
  platform::Vector3 _impulse{0, 0, 0};
};
