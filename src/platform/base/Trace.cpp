/*
 * Passes trace lines to the sink in the current run context and writes floats and vectors as text
 * for them. Installing or muting needs a current run, while a line without a run or sink is
 * dropped.
 */
#include "platform/base/Trace.h"

#include <iostream>

#include "platform/base/FloatText.h"

namespace platform {

Trace::Sink& Trace::CurrentSink() {
  return RunContext::Current().traceSink;
}

void Trace::Install(Sink sink, bool enabled) {
  CurrentSink() = std::move(sink);
  RunContext::Current().traceEnabled = enabled;
}

Trace::Muted::Muted()
    : sink_(std::move(CurrentSink())), enabled_(RunContext::Current().traceEnabled) {
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  CurrentSink() = nullptr;
  RunContext::Current().traceEnabled = false;
}

Trace::Muted::~Muted() {
  CurrentSink() = std::move(sink_);
  RunContext::Current().traceEnabled = enabled_;
}

void Trace::Line(std::string_view kind, std::string_view text) {
  if (const RunContext* run = RunContext::Find())
    if (run->traceSink) run->traceSink(kind, text);
}

std::string Trace::Format(float v) {
  return ShortestFloatText(v);
}

std::string Trace::Format(Vector3 v) {
  return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ")";
}

}  // namespace platform
