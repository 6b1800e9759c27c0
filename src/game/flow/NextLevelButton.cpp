#include "game/flow/NextLevelButton.h"

#include "platform/base/Saturate.h"
#include "save/GameSaver.h"

TF_REGISTER_COMPONENT(NextLevelButton);

void NextLevelButton::Describe(platform::TypeBuilder<NextLevelButton>& t) {
  t.Field("_onMainMenuRequested", &NextLevelButton::_onMainMenuRequested)
      .Explain("raised by GoToStart (after the progress record counts the level) and Restart");
  t.Operation("GoToStart", &NextLevelButton::GoToStart);
  t.Operation("Restart", &NextLevelButton::Restart);
}

void NextLevelButton::GoToStart() {
  // Held at the largest 32-bit count: a wrapped, negative count selects no level and the save
  // reader refuses it.
  int& passThrough = GameSaver::Save().PassThrough;
  passThrough = platform::SaturatingIncrement(passThrough);
  // Kept at once, so the next launch resumes at the following level.
  GameSaver::SaveChanged();
  _onMainMenuRequested->Raise();
}

void NextLevelButton::Restart() {
  _onMainMenuRequested->Raise();
}
