#include "platform/base/Log.h"

#include <iostream>

#include "platform/base/RunContext.h"

namespace platform {

Log::Sink& Log::CurrentSink() {
  return RunContext::Current().logSink;
}

void Log::SetSink(Sink sink) {
  CurrentSink() = std::move(sink);
}

namespace {
// Code used outside any run (a tool reading data) still speaks.
void Write(Log::Level level, std::string_view text) {
  if (const RunContext* run = RunContext::Find())
    if (run->logSink) return run->logSink(level, text);
  std::cerr << text << '\n';
}
}  // namespace

void Log::Info(std::string_view text) {
  Write(Level::Info, text);
}

void Log::Error(std::string_view text) {
  Write(Level::Error, text);
}

}  // namespace platform
