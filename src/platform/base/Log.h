#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The game's log and error log, into the current run's sink (RunContext); the runner points it
// at its trace. Without a sink, or outside any run, lines go to stderr so a library used on its
// own still speaks.
class Log {
 public:
  enum class Level { Info, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void SetSink(Sink sink);

 private:
  static Sink& CurrentSink();
};

}  // namespace platform
