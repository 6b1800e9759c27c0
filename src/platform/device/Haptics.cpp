/*
 * Traces a haptic request by pattern name and then passes it to the installed output. That output
 * is held in the current run context's state, not in a plain global.
 */
#include "platform/device/Haptics.h"

#include "platform/base/RunContext.h"
#include "platform/base/Trace.h"

namespace platform {

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Success:
      return "success";
    case HapticPattern::Failure:
      return "failure";
    case HapticPattern::Soft:
      return "soft";
  }
  // Reached by a value outside the enum, such as one cast from an integer.
  return "soft";
}

namespace {
struct InstalledHaptics {
  std::unique_ptr<HapticsOutput> output;
};
}  // namespace

std::unique_ptr<HapticsOutput>& Haptics::Output() {
  return RunContext::Current().State<InstalledHaptics>().output;
}

void Haptics::Play(HapticPattern pattern, bool fallBackToVibration, bool rumbleControllers) {
  if (Trace::Enabled()) Trace::Line("haptic", HapticPatternName(pattern));
  if (auto& out = Output()) out->Play(pattern, fallBackToVibration, rumbleControllers);
}

void Haptics::Install(std::unique_ptr<HapticsOutput> output) {
  // The assignment destroys the output installed before.
  Output() = std::move(output);
}

}  // namespace platform
