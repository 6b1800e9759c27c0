#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"

// The feel of the player's actions: single haptic patterns, and a continuous vibration made of
// soft impacts at a fixed interval.
class VibrationManager : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<VibrationManager>& t);

  void VibrateSuccess();
  void VibrateFailure();
  // The soft-impact pattern.
  void VibrateLight();
  void PlaySuccessVibration(bool success);
  void PlayFailureVibration(bool bad);
  void StartContinousVibration();
  void StopContinousVibration();
  void ToggleVibration(bool toggle);

 protected:
  void OnCreate() override;

 private:
  platform::Routine Vibrate();

  float _vibrationInterval = 0.1f;
  platform::RoutineHandle _vibrateRoutine;
  // Seconds of the interval, fixed when the component is created.
  float _wait = 0;
};
