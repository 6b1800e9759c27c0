/*
 * A channel carrying one bool, with Raise described as an operation.
 */
#pragma once

#include "events/BaseGameEvent.h"

class BoolEvent : public Quorvel::Event::BaseGameEvent<bool> {
 public:
  static void Describe(platform::TypeBuilder<BoolEvent>& t) { DescribeRaise(t); }
};
