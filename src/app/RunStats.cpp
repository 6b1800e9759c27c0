/*
 * Collects timings, object counts and heap allocations frame by frame and sums them up as one line
 * of text. Within a frame the calls go FrameBegins, EngineFrameBegins, EngineFrameEnds, FrameEnds,
 * as each end subtracts what its begin stored. Line works out the rate and the median from what
 * has gathered so far and changes none of it.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <sstream>

#include "platform/base/ProcessStats.h"

namespace app {

namespace {
// Room for a full play-through before the list of frame times has to grow.
constexpr std::size_t kReservedFrames = 1 << 15;
}  // namespace

RunStats::RunStats(float frameTime, std::size_t liveObjects)
    : frameTime_(frameTime), loopStarted_(Clock::now()), peakObjects_(liveObjects) {
  engineMicros_.reserve(kReservedFrames);
}

void RunStats::FrameBegins() {
  // The run's own thread's: other runs may play on other threads meanwhile.
  frameAllocationsBegan_ = platform::ProcessStats::ThreadAllocations();
}

void RunStats::EngineFrameBegins() {
  engineBegan_ = Clock::now();
}

void RunStats::EngineFrameEnds() {
  const auto micros = std::chrono::duration<float, std::micro>(Clock::now() - engineBegan_);
  engineMicros_.push_back(micros.count());
}

void RunStats::FrameEnds(long frame, long lastSceneLoadFrame, std::size_t liveObjects) {
  const long allocated = platform::ProcessStats::ThreadAllocations() - frameAllocationsBegan_;
  // With a frame time of 0.25 and a load at frame 10, frame 14 (1.0 s) is not yet steady and frame
  // 15 (1.25 s) is.
  if (static_cast<float>(frame - lastSceneLoadFrame) * frameTime_ > 1.0f) {
    ++steadyFrames_;
    steadyAllocations_ += allocated;
    mostInOneFrame_ = std::max(mostInOneFrame_, allocated);
  }
  // The stats' own list grows between frames, after the frame's count: a long run's frame times
  // are not the frame's allocations.
  if (engineMicros_.size() == engineMicros_.capacity())
    engineMicros_.reserve(2 * engineMicros_.capacity());
  peakObjects_ = std::max(peakObjects_, liveObjects);
  // The clock starts again after frame 1, so that start-up does not lower the rate, and Line
  // counts one frame less: 101 frames with 2 s after the first give 50.
  if (frame == 1) {
    firstFrameMs_ = platform::ProcessStats::SecondsSinceStart() * 1000;
    loopStarted_ = Clock::now();
  }
}

std::string RunStats::Line(long frames) const {
  const double seconds = std::chrono::duration<double>(Clock::now() - loopStarted_).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // nth_element reorders its range, so it gets a copy. For an even count the upper middle is
  // taken: the third smallest of four.
  std::vector<float> micros = engineMicros_;
  float median = 0;
  if (!micros.empty()) {
    const auto middle = micros.begin() + static_cast<std::ptrdiff_t>(micros.size() / 2);
    std::nth_element(micros.begin(), middle, micros.end());
    median = *middle;
  }
  std::ostringstream line;
  // Linux gives ru_maxrss in kilobytes, hence the division by 1024.
  line << "stats: frames " << frames << ", frames per second "
       << (seconds > 0 && frames > 1 ? static_cast<double>(frames - 1) / seconds : 0.0)
       << ", peak live objects " << peakObjects_ << ", peak resident memory "
       << usage.ru_maxrss / 1024.0 << " MB, start to first frame " << firstFrameMs_
       << " ms, engine frame median " << median << " us, allocations per steady frame ";
  if (!platform::ProcessStats::CountsAllocations())
    line << "not counted (no probe in this build)";
  else if (steadyFrames_ == 0)
    line << "0 (no steady frame)";
  else
    line << static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_)
         << " (most in one frame " << mostInOneFrame_ << ")";
  return line.str();
}

}  // namespace app
