#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/base/RunContext.h"

namespace platform {

// The headless trace, into the current run's sink (RunContext): one line an event, prefixed
// with the frame by the sink. Channels, scene operations, objects and device stand-ins report
// here.
class Trace {
 public:
  using Sink = RunContext::TraceSink;

  // Whether the optional lines (raise, scene, active, text, spawn, destroy, haptic) are wanted.
  // Off outside any run.
  static bool Enabled() {
    const RunContext* run = RunContext::Find();
    return run && run->traceEnabled;
  }
  static void Install(Sink sink, bool enabled);
  static void Line(std::string_view kind, std::string_view text);

  // Silences the current run's trace for a scope (work the trace does not report, such as an
  // engine's teardown) and gives it back as it was after.
  class Muted {
   public:
    Muted();
    ~Muted();
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;

   private:
    Sink sink_;
    bool enabled_;
  };

  // The trace's number forms: shortest float text that reads back the same 32-bit value.
  static std::string Format(float v);
  static std::string Format(int v) { return std::to_string(v); }
  static std::string Format(bool v) { return v ? "true" : "false"; }
  static std::string Format(Vector3 v);

 private:
  static Sink& CurrentSink();
};

}  // namespace platform
