#pragma once

namespace platform {

// Game time: the raw frame time scaled by the global time scale.
class Time {
 public:
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return rawDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Seconds of game time since start-up.
  double Elapsed() const { return elapsed_; }

  void BeginFrame(float rawDeltaTime) {
    rawDeltaTime_ = rawDeltaTime;
    deltaTime_ = rawDeltaTime * timeScale_;
    elapsed_ += deltaTime_;
  }

 private:
  float rawDeltaTime_ = 0;
  float deltaTime_ = 0;
  float timeScale_ = 1;
  double elapsed_ = 0;
};

}  // namespace platform
