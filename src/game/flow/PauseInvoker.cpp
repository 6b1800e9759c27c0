/*
 * Stops and resumes game time through the engine's time scale and reports each change on a bool
 * channel.
 */
#include "game/flow/PauseInvoker.h"

#include "platform/core/Engine.h"

TF_REGISTER_COMPONENT(PauseInvoker);

void PauseInvoker::Describe(platform::TypeBuilder<PauseInvoker>& t) {
  t.Field("_onGamePaused", &PauseInvoker::_onGamePaused)
      .Explain("raised with true on a pause, false on its end");
  t.Operation("Pause", &PauseInvoker::Pause);
  t.Operation("Unpause", &PauseInvoker::Unpause);
}

void PauseInvoker::Pause() {
  // Set before the raise, so listeners already find time stopped.
  GetEngine().SetTimeScale(0);
  _onGamePaused->Raise(true);
}

void PauseInvoker::Unpause() {
  // Returns to normal speed, not to the scale in force before the pause.
  GetEngine().SetTimeScale(1);
  _onGamePaused->Raise(false);
}

void PauseInvoker::OnFocusChanged(bool focused) {
  if (!focused) Pause();
}
