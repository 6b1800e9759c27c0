#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/data/Value.h"

namespace platform {

// The headless trace: one line an event, prefixed with the frame by the sink. Channels, scene
// operations, objects and device stand-ins report here.
class Trace {
 public:
  using Sink = std::function<void(std::string_view kind, std::string_view text)>;

  // Whether the optional lines (raise, scene, active, text, spawn, destroy, haptic) are wanted.
  static bool Enabled() { return enabled_; }
  static void Install(Sink sink, bool enabled);
  static void Line(std::string_view kind, std::string_view text);

  // The trace's number forms: shortest float text that reads back the same 32-bit value.
  static std::string Format(float v);
  static std::string Format(int v) { return std::to_string(v); }
  static std::string Format(bool v) { return v ? "true" : "false"; }
  static std::string Format(Vector3 v);
  static std::string Format(const Value& v);

 private:
  static inline thread_local bool enabled_ = false;
  static Sink& CurrentSink();
};

}  // namespace platform
