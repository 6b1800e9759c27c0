#include "platform/base/Trace.h"

#include <iostream>

#include "platform/base/FloatText.h"
#include "platform/object/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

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

std::string Trace::Format(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return Format(b); }
    std::string operator()(int i) const { return Format(i); }
    std::string operator()(float f) const { return Format(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Vector3 p) const { return Format(p); }
    std::string operator()(const Handle<Tracked>& h) const {
      Tracked* t = h.Get();
      if (!t) return "null";
      if (auto* c = dynamic_cast<Component*>(t)) return c->Object().Name();
      if (auto* o = dynamic_cast<SceneObject*>(t)) return o->Name();
      if (auto* a = dynamic_cast<Asset*>(t)) return a->Name();
      return "object";
    }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace platform
