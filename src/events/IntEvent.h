/*
 * Defines the event channel whose payload is an int.
 */
#pragma once

#include "events/BaseGameEvent.h"

class IntEvent : public Quorvel::Event::BaseGameEvent<int> {
 public:
  static void Describe(platform::TypeBuilder<IntEvent>& t) { DescribeRaise(t); }
};
