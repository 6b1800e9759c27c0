/*
 * Defines the event channel whose payload is a float.
 */
#pragma once

#include "events/BaseGameEvent.h"

class FloatEvent : public Quorvel::Event::BaseGameEvent<float> {
 public:
  static void Describe(platform::TypeBuilder<FloatEvent>& t) { DescribeRaise(t); }
};
