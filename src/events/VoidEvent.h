/*
 * Defines a channel without data, which can be raised with no arguments.
 */
#pragma once

#include "events/BaseGameEvent.h"
#include "events/Void.h"

namespace Quorvel::Event {

class VoidEvent : public BaseGameEvent<Void> {
 public:
  static void Describe(platform::TypeBuilder<VoidEvent>& t);
  using BaseGameEvent<Void>::Raise;
  // This overload would hide the inherited Raise(Void) but for the using declaration above.
  void Raise() { BaseGameEvent<Void>::Raise(Void{}); }
};

}  // namespace Quorvel::Event
