/*
 * Turns a pattern into one vibration whose length in milliseconds tells success, failure and the
 * rest apart, if the caller accepts vibration as a fallback.
 */
#include "platform/backends/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace platform {

void WebHaptics::Play(HapticPattern pattern, bool fallBackToVibration, bool) {
  if (!fallBackToVibration) return;
  const int ms = pattern == HapticPattern::Success   ? 30
                 : pattern == HapticPattern::Failure ? 60
                                                     : 10;
  EM_ASM(
      {
        if (navigator.vibrate) navigator.vibrate($0);
      },
      ms);
}

}  // namespace platform
