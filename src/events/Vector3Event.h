/*
 * Defines the event channel whose payload is a platform Vector3.
 */
#pragma once

#include "events/BaseGameEvent.h"
#include "platform/base/Math.h"

class Vector3Event : public Quorvel::Event::BaseGameEvent<platform::Vector3> {
 public:
  static void Describe(platform::TypeBuilder<Vector3Event>& t) { DescribeRaise(t); }
};
