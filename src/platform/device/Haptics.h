#pragma once

#include <memory>

namespace platform {

// The device's feel-in-the-hand patterns.
enum class HapticPattern { Success, Failure, Soft };

// "success", "failure", "soft".
const char* HapticPatternName(HapticPattern pattern);

// A haptics back end: plays a pattern on the device. A back end for real hardware implements
// this and installs itself with Haptics::Install; without one the game runs silent in the hand.
class HapticsOutput {
 public:
  virtual ~HapticsOutput() = default;
  // `fallBackToVibration`: where the device has no haptics, play a plain vibration instead.
  // `rumbleControllers`: also rumble every connected game controller.
  virtual void Play(HapticPattern pattern, bool fallBackToVibration, bool rumbleControllers) = 0;
};

// The haptics service the game calls. Every request writes the trace line
// "haptic success|failure|soft" (when tracing), then goes to the installed back end, so a
// window run and a headless run trace alike.
class Haptics {
 public:
  static void Play(HapticPattern pattern, bool fallBackToVibration, bool rumbleControllers);
  // Replaces the back end; nullptr leaves only the trace.
  static void Install(std::unique_ptr<HapticsOutput> output);

 private:
  static std::unique_ptr<HapticsOutput>& Output();
};

}  // namespace platform
