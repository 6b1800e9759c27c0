/*
 * On its first frame cancels the running tweens and then asks for the main menu.
 */
#include "game/flow/GameController.h"

#include "platform/core/Engine.h"

TF_REGISTER_COMPONENT(GameController);

void GameController::Describe(platform::TypeBuilder<GameController>& t) {
  t.Field("_mainMenu", &GameController::_mainMenu)
      .Explain("raised on its first frame, after every tween is cancelled");
}

void GameController::OnFirstFrame() {
  // Done before the raise, so tweens started by the menu's listeners survive.
  GetEngine().Tweens().KillAll();
  _mainMenu->Raise();
}
