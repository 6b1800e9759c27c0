#pragma once

#include "events/BaseGameEvent.h"
#include "events/Void.h"
#include "platform/object/Handle.h"

namespace Quorvel::Event {

class VoidEvent : public BaseGameEvent<Void> {
 public:
  static void Describe(platform::TypeBuilder<VoidEvent>& t);
  using BaseGameEvent<Void>::Raise;
  // This overload would hide the inherited Raise(Void) but for the using declaration above.
  void Raise() { BaseGameEvent<Void>::Raise(Void{}); }
};

// For a channel a component raises only when data gives it one (an optional setting).
inline void RaiseIfSet(const platform::Handle<VoidEvent>& channel) {
  if (VoidEvent* event = channel.Get()) event->Raise();
}

}  // namespace Quorvel::Event
