#pragma once

namespace app {

// While one lives, SIGINT and SIGTERM ask the run to end after its frame, as its input would end
// it, instead of killing the process: a recording then ends with its quit line. A second signal
// kills as usual.
class StopOnSignal {
 public:
  StopOnSignal();
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  // True once a signal has come.
  static bool Requested();
};

}  // namespace app
