/*
 * Holds the platform identity in the current run's state; it reads as Other until SetPlatform is
 * called for that run.
 */
#include "platform/core/RuntimePlatform.h"

#include "platform/base/RunContext.h"

namespace platform {

namespace {
struct RunningPlatform {
  RuntimePlatform platform = RuntimePlatform::Other;
};
}  // namespace

RuntimePlatform Runtime::Platform() {
  return RunContext::Current().State<RunningPlatform>().platform;
}

void Runtime::SetPlatform(RuntimePlatform p) {
  RunContext::Current().State<RunningPlatform>().platform = p;
}

}  // namespace platform
