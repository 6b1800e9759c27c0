#include "game/flow/NextLevelButton.h"

#include <cstdint>

#include "save/GameSaver.h"

TF_REGISTER_COMPONENT(NextLevelButton);

void NextLevelButton::Describe(platform::TypeBuilder<NextLevelButton>& t) {
  t.Field("_onMainMenuRequested", &NextLevelButton::_onMainMenuRequested);
  t.Operation("GoToStart", &NextLevelButton::GoToStart);
  t.Operation("Restart", &NextLevelButton::Restart);
}

void NextLevelButton::GoToStart() {
  // The record's 32-bit count wraps rather than overflowing, whatever the save file held.
  int& passThrough = GameSaver::Save().PassThrough;
  passThrough = static_cast<int>(static_cast<std::uint32_t>(passThrough) + 1u);
  // Kept at once, so the next launch resumes at the following level.
  GameSaver::SaveChanged();
  _onMainMenuRequested->Raise();
}

void NextLevelButton::Restart() {
  _onMainMenuRequested->Raise();
}
