/*
 * Clears the engine's running tweens on the first frame, then raises the main menu channel.
 */
#include "game/flow/GameController.h"

#include "platform/core/Engine.h"

TF_REGISTER_COMPONENT(GameController);

void GameController::Describe(platform::TypeBuilder<GameController>& t) {
  t.Field("_mainMenu", &GameController::_mainMenu);
}

void GameController::OnFirstFrame() {
  GetEngine().Tweens().KillAll();
  _mainMenu->Raise();
}
