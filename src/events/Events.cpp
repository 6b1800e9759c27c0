/*
 * Registers the event channels as assets and their listeners as components, and implements the
 * Print overloads that write a payload to the log. Each Print except the string one turns its
 * argument into text through Trace::Format and hands it to Log::Info; the string one logs its text
 * as it stands.
 */
#include "events/ConsolePrinter.h"
#include "events/GameEvents.h"
#include "events/Listeners.h"
#include "events/VoidEvent.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"

namespace Quorvel::Event {

void VoidEvent::Describe(platform::TypeBuilder<VoidEvent>& t) {
  // Raise has a version with a payload and one without, so the cast is needed to pick the one that
  // takes no arguments.
  t.Operation("Raise", static_cast<void (VoidEvent::*)()>(&VoidEvent::Raise));
}

TF_REGISTER_TYPE(VoidEvent, "VoidEvent", Asset);
TF_REGISTER_TYPE(VoidListener, "VoidListener", Component);
TF_REGISTER_TYPE(BoolListener, "BoolListener", Component);
TF_REGISTER_TYPE(IntegerListener, "IntegerListener", Component);
TF_REGISTER_TYPE(FloatListener, "FloatListener", Component);
TF_REGISTER_TYPE(Vector3Listener, "Vector3Listener", Component);
TF_REGISTER_TYPE(BehaviourListener, "BehaviourListener", Component);

}  // namespace Quorvel::Event

TF_REGISTER_ASSET(BoolEvent);
TF_REGISTER_ASSET(IntEvent);
TF_REGISTER_ASSET(FloatEvent);
TF_REGISTER_ASSET(Vector3Event);
TF_REGISTER_ASSET(BehaviourEvent);
TF_REGISTER_COMPONENT(ConsolePrinter);

void ConsolePrinter::Describe(platform::TypeBuilder<ConsolePrinter>& t) {
  using P = ConsolePrinter;
  // The five operations share one name, so only the argument type tells them apart; each cast
  // picks the matching overload.
  t.Operation("Print", static_cast<void (P::*)(platform::Vector3)>(&P::Print));
  t.Operation("Print", static_cast<void (P::*)(float)>(&P::Print));
  t.Operation("Print", static_cast<void (P::*)(int)>(&P::Print));
  t.Operation("Print", static_cast<void (P::*)(platform::Tracked*)>(&P::Print));
  t.Operation("Print", static_cast<void (P::*)(std::string)>(&P::Print));
}

void ConsolePrinter::Print(platform::Vector3 thing) {
  platform::Log::Info(platform::Trace::Format(thing));
}
void ConsolePrinter::Print(float thing) {
  platform::Log::Info(platform::Trace::Format(thing));
}
void ConsolePrinter::Print(int thing) {
  platform::Log::Info(platform::Trace::Format(thing));
}
void ConsolePrinter::Print(platform::Tracked* thing) {
  // The object reaches the formatter as a Value that holds a handle, not as a raw pointer.
  platform::Log::Info(
      platform::Trace::Format(platform::Value(platform::Handle<platform::Tracked>(thing))));
}
void ConsolePrinter::Print(std::string thing) {
  platform::Log::Info(thing);
}
