/*
 * Turns the value given to an operation into one info line in the log. The five operations share
 * the name Print and are told apart by parameter type alone.
 */
#include "events/ConsolePrinter.h"

#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/data/TypeBuilder.h"

TF_REGISTER_COMPONENT(ConsolePrinter);

void ConsolePrinter::Describe(platform::TypeBuilder<ConsolePrinter>& t) {
  using P = ConsolePrinter;
  // Each cast picks one overload, since the bare name Print would be ambiguous here.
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
// The pointer is wrapped in a Handle and then a Value, the form passed to TraceText.
void ConsolePrinter::Print(platform::Tracked* thing) {
  platform::Log::Info(
      platform::TraceText(platform::Value(platform::Handle<platform::Tracked>(thing))));
}
// Text is logged as it stands, with no formatting step.
void ConsolePrinter::Print(std::string thing) {
  platform::Log::Info(thing);
}
