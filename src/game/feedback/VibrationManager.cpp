/*
 * Plays single haptic patterns for outcomes and repeats the light pulse in a routine for a
 * continuous vibration. The two Play methods only choose between the success and failure patterns.
 * Start, stop and toggle all work through the one handle in _vibrateRoutine.
 */
#include "game/feedback/VibrationManager.h"

#include "platform/data/TypeBuilder.h"
#include "platform/device/Haptics.h"

using platform::HapticPattern;
using platform::Haptics;

TF_REGISTER_COMPONENT(VibrationManager);

void VibrationManager::Describe(platform::TypeBuilder<VibrationManager>& t) {
  t.Field("_vibrationInterval", &VibrationManager::_vibrationInterval)
      .Explain("the time between two light pulses of a continuous vibration", "s");
  t.Operation("VibrateSuccess", &VibrationManager::VibrateSuccess);
  t.Operation("VibrateFailure", &VibrationManager::VibrateFailure);
  t.Operation("VibrateLight", &VibrationManager::VibrateLight);
  t.Operation("PlaySuccessVibration", &VibrationManager::PlaySuccessVibration);
  t.Operation("PlayFailureVibration", &VibrationManager::PlayFailureVibration);
  t.Operation("StartContinousVibration", &VibrationManager::StartContinousVibration);
  t.Operation("StopContinousVibration", &VibrationManager::StopContinousVibration);
  t.Operation("ToggleVibration", &VibrationManager::ToggleVibration);
}

void VibrationManager::OnCreate() {
  // The pulse loop reads this copy, so changing _vibrationInterval after creation does not alter
  // its rate.
  _wait = _vibrationInterval;
}

// Only success falls back to a plain vibration on devices without haptics; all rumble pads.
void VibrationManager::VibrateSuccess() {
  Haptics::Play(HapticPattern::Success, true, true);
}
void VibrationManager::VibrateFailure() {
  Haptics::Play(HapticPattern::Failure, false, true);
}
void VibrationManager::VibrateLight() {
  Haptics::Play(HapticPattern::Soft, false, true);
}

void VibrationManager::PlaySuccessVibration(bool success) {
  if (success)
    VibrateSuccess();
  else
    VibrateFailure();
}

// The flag is the inverse of PlaySuccessVibration's: true here plays the failure pattern, false
// the success one.
void VibrationManager::PlayFailureVibration(bool bad) {
  PlaySuccessVibration(!bad);
}

void VibrationManager::StartContinousVibration() {
  // Without this stop, a second start would overwrite the handle and leave the earlier loop
  // pulsing with no way to reach it.
  if (_vibrateRoutine.IsSet()) StopRoutine(_vibrateRoutine);
  _vibrateRoutine = StartRoutine(Vibrate());
}

void VibrationManager::StopContinousVibration() {
  if (_vibrateRoutine.IsSet()) StopRoutine(_vibrateRoutine);
}

void VibrationManager::ToggleVibration(bool toggle) {
  if (toggle)
    StartContinousVibration();
  else
    StopContinousVibration();
}

platform::Routine VibrationManager::Vibrate() {
  // The loop has no exit of its own and relies on StopRoutine. The pulse comes before the wait, so
  // the first is felt at once; at 0.1 s about ten follow each second.
  while (true) {
    VibrateLight();
    co_await platform::WaitSeconds{_wait};
  }
}
