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

void Log::Info(std::string_view text) {
  if (CurrentSink()) return CurrentSink()(Level::Info, text);
  std::cerr << text << '\n';
}

void Log::Error(std::string_view text) {
  if (CurrentSink()) return CurrentSink()(Level::Error, text);
  std::cerr << text << '\n';
}

}  // namespace platform
