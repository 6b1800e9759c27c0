#pragma once

#include "events/BaseGameEvent.h"
#include "platform/object/Component.h"

// Payload: a scene component (a ring passes itself).
class BehaviourEvent : public Quorvel::Event::BaseGameEvent<platform::Handle<platform::Component>> {
 public:
  static void Describe(platform::TypeBuilder<BehaviourEvent>& t) { DescribeRaise(t); }
};
