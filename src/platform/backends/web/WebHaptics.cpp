#include "platform/backends/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace platform {

void WebHaptics::Play(HapticPattern pattern, bool fallBackToVibration, bool) {
  if (!fallBackToVibration) return;
  const int ms = pattern == HapticPattern::Success   ? 30
                 : pattern == HapticPattern::Failure ? 60
                                                     : 10;
  // The page tells when the browser would take it (after a real touch), so that a run without
  // one, such as the autoplay, asks nothing the browser refuses.
  EM_ASM(
      {
        if (navigator.vibrate && (!Module.mayVibrate || Module.mayVibrate())) navigator.vibrate($0);
      },
      ms);
}

}  // namespace platform
