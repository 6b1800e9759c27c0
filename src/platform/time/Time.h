#pragma once

namespace platform {

// Game time: the raw frame time scaled by the global time scale.
class Time {
 public:
  float DeltaTime() const { return deltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  void BeginFrame(float rawDeltaTime) { deltaTime_ = rawDeltaTime * timeScale_; }

 private:
  float deltaTime_ = 0;
  float timeScale_ = 1;
};

}  // namespace platform
