#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace app {

// What `--stats` reports of a headless run: frames and their rate after the first, peak live
// objects, peak resident memory, start to first frame from the process's start, the median of
// the engine's own frame (without the autoplayer), and the heap allocations of the steady frames
// (those after the first second of the level loaded last). Recording a frame allocates nothing
// but an occasional growth of its own list, which falls outside the counted span.
class RunStats {
 public:
  // `liveObjects`: after the first scene's load.
  RunStats(float frameTime, std::size_t liveObjects);

  // Around the whole frame (input script, autoplayer, engine).
  void FrameBegins();
  // Around the engine's own frame inside it.
  void EngineFrameBegins();
  void EngineFrameEnds();
  void FrameEnds(long frame, long lastSceneLoadFrame, std::size_t liveObjects);

  // "stats: frames ..." without the line's end.
  std::string Line(long frames) const;

 private:
  using Clock = std::chrono::steady_clock;

  float frameTime_;
  Clock::time_point loopStarted_;
  Clock::time_point engineBegan_;
  double firstFrameMs_ = 0;
  std::vector<float> engineMicros_;
  std::size_t peakObjects_ = 0;
  long frameAllocationsBegan_ = 0;
  long steadyFrames_ = 0;
  long steadyAllocations_ = 0;
  long mostInOneFrame_ = 0;
};

}  // namespace app
