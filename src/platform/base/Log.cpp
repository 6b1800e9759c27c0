#include "platform/base/Log.h"

#include <iostream>

namespace platform {

// Temporary: the lead replaces this with the engine's log.
Log::Sink& Log::CurrentSink() {
  thread_local Sink sink;
  return sink;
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
