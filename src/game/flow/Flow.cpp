/*
 * Implements the small components around a level: opening the menu, the start and next-level
 * buttons, pausing, the fade overlay and the timer. They do not call one another; engine callbacks
 * and registered operations drive them, and results leave through event channels or shared values.
 * The save record, the engine's time scale and the timer variable are state held outside the
 * components, so a change made here is seen elsewhere.
 */
#include <cstdint>

#include "game/flow/Fader.h"
#include "game/flow/GameController.h"
#include "game/flow/NextLevelButton.h"
#include "game/flow/PauseInvoker.h"
#include "game/flow/StartButton.h"
#include "game/flow/Timer.h"
#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "save/GameSaver.h"

TF_REGISTER_COMPONENT(GameController);
TF_REGISTER_COMPONENT(StartButton);
TF_REGISTER_COMPONENT(NextLevelButton);
TF_REGISTER_COMPONENT(PauseInvoker);
TF_REGISTER_COMPONENT(Fader);
TF_REGISTER_COMPONENT(Timer);

void GameController::Describe(platform::TypeBuilder<GameController>& t) {
  t.Field("_mainMenu", &GameController::_mainMenu);
}

void GameController::OnFirstFrame() {
  // Running tweens are killed before the raise; the other way round, tweens started by the menu's
  // responses would be killed too.
  GetEngine().Tweens().KillAll();
  _mainMenu->Raise();
}

void StartButton::Describe(platform::TypeBuilder<StartButton>& t) {
  t.Field("_onStartEvent", &StartButton::_onStartEvent);
  t.Field("_eventsAfterStart", &StartButton::_eventsAfterStart);
  t.Operation("Invoke", &StartButton::Invoke);
}

void StartButton::Invoke() {
  if (_alreadyRaised) return;
  // Set first, so a response that calls Invoke again does nothing.
  _alreadyRaised = true;
  // The start channel goes first, then the others in list order, so a later channel can rely on
  // the start having been raised.
  _onStartEvent->Raise();
  for (const auto& channel : _eventsAfterStart) channel->Raise();
}

void NextLevelButton::Describe(platform::TypeBuilder<NextLevelButton>& t) {
  t.Field("_onMainMenuRequested", &NextLevelButton::_onMainMenuRequested);
  t.Operation("GoToStart", &NextLevelButton::GoToStart);
  t.Operation("Restart", &NextLevelButton::Restart);
}

void NextLevelButton::GoToStart() {
  // The record's 32-bit count wraps rather than overflowing, whatever the save file held.
  int& passThrough = GameSaver::Save().PassThrough;
  // A count of 4 becomes 5, and 2147483647 becomes -2147483648. The count changes before the raise
  // below, so responses to it already read the new value.
  passThrough = static_cast<int>(static_cast<std::uint32_t>(passThrough) + 1u);
  // Kept at once, so the next launch resumes at the following level.
  GameSaver::SaveChanged();
  _onMainMenuRequested->Raise();
}

void NextLevelButton::Restart() {
  // The count stays as it is, so the level derived from it stays the same.
  _onMainMenuRequested->Raise();
}

void PauseInvoker::Describe(platform::TypeBuilder<PauseInvoker>& t) {
  t.Field("_onGamePaused", &PauseInvoker::_onGamePaused);
  t.Operation("Pause", &PauseInvoker::Pause);
  t.Operation("Unpause", &PauseInvoker::Unpause);
}

void PauseInvoker::Pause() {
  // Time stops before the channel is raised, so listeners already find the scale at 0.
  GetEngine().SetTimeScale(0);
  _onGamePaused->Raise(true);
}

void PauseInvoker::Unpause() {
  GetEngine().SetTimeScale(1);
  _onGamePaused->Raise(false);
}

void PauseInvoker::OnFocusChanged(bool focused) {
  // Regained focus is ignored, so the game stays paused until Unpause is called.
  if (!focused) Pause();
}

void Fader::Describe(platform::TypeBuilder<Fader>& t) {
  t.Field("_alphaFadeTime", &Fader::_alphaFadeTime);
  t.Field("_onFadeDone", &Fader::_onFadeDone);
  t.Operation("FadeOut", &Fader::FadeOut);
  t.Operation("FadeInOut", &Fader::FadeInOut);
  t.Operation("Cover", &Fader::Cover);
  t.Operation("Uncover", &Fader::Uncover);
}

void Fader::OnCreate() {
  _canvasGroup = Object().GetComponent<platform::CanvasGroup>();
  // Found, not set in data: a missing one is reported as what the object lacks.
  _canvasGroup.SetSite(std::make_shared<const std::string>(
      Label() + ", field '_canvasGroup' (a CanvasGroup on the fader's own object)"));
}

void Fader::FadeOut() {
  // _firstFade is cleared only by the branch below, so from the second call on every request takes
  // the covering path.
  if (!_firstFade) {
    FadeInOut();
    return;
  }
  _canvasGroup->SetAlpha(1);
  // Held by value, so the callback does not reach back into the fader for the channel.
  platform::Handle<Quorvel::Event::VoidEvent> done = _onFadeDone;
  GetEngine()
      .Tweens()
      .Fade(*_canvasGroup, 0, _alphaFadeTime)
      .SetEase(platform::Ease::InOutSine)
      .OnComplete([done] { done->Raise(); });
  _firstFade = false;
}

void Fader::FadeInOut() {
  _canvasGroup->SetAlpha(0);
  // A handle instead of a raw pointer lets the callback ask, after the raise, whether the fader
  // still exists.
  platform::Handle<Fader> self(this);
  GetEngine()
      .Tweens()
      .Fade(*_canvasGroup, 1, _alphaFadeTime)
      .SetEase(platform::Ease::InOutSine)
      .OnComplete([self] {
        self->_onFadeDone->Raise();
        // The raise may have unloaded the fader's scene; the clearing leg needs it alive.
        if (Fader* fader = self.Get())
          fader->GetEngine()
              .Tweens()
              .Fade(*fader->_canvasGroup, 0, fader->_alphaFadeTime)
              .SetEase(platform::Ease::InOutSine);
      });
}

void Fader::Cover() {
  // A leg still running would fight this one over the opacity.
  _legTween.Kill();
  // Raised at full cover, the point at which what lies beneath can be swapped unseen.
  platform::Handle<Quorvel::Event::VoidEvent> done = _onFadeDone;
  _legTween = GetEngine()
                  .Tweens()
                  .Fade(*_canvasGroup, 1, _alphaFadeTime)
                  .SetEase(platform::Ease::InOutSine)
                  .OnComplete([done] { done->Raise(); });
}

void Fader::Uncover() {
  // Replaces the leg in _legTween, so of Cover and Uncover the latest call decides where the
  // opacity ends.
  _legTween.Kill();
  _legTween = GetEngine()
                  .Tweens()
                  .Fade(*_canvasGroup, 0, _alphaFadeTime)
                  .SetEase(platform::Ease::InOutSine);
}

void Timer::Describe(platform::TypeBuilder<Timer>& t) {
  t.Field("_timer", &Timer::_timer);
}

void Timer::OnFrame() {
  // Adds to whatever the variable holds, so the count continues from its present value rather than
  // from the timer's creation.
  _timer->SetValue(_timer->Value() + GetEngine().DeltaTime());
}

void Timer::OnDestroy() {
  // The variable is shared and can outlive the timer; without this the next timer would carry on
  // from the old total.
  _timer->SetValue(0);
}
