/*
 * Registers the channel without data and offers its Raise without arguments as an operation.
 */
#include "events/VoidEvent.h"

namespace Quorvel::Event {

TF_REGISTER_TYPE(VoidEvent, "VoidEvent", Asset);

void VoidEvent::Describe(platform::TypeBuilder<VoidEvent>& t) {
  t.Operation("Raise", static_cast<void (VoidEvent::*)()>(&VoidEvent::Raise));
}

}  // namespace Quorvel::Event
