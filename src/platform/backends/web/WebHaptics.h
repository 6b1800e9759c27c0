#pragma once

#include "platform/device/Haptics.h"

namespace platform {

// The browser's vibration call, where it has one; silent otherwise.
class WebHaptics : public HapticsOutput {
 public:
  void Play(HapticPattern pattern, bool fallBackToVibration, bool) override;
};

}  // namespace platform
