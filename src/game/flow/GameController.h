#pragma once

#include "events/VoidEvent.h"
#include "platform/object/Component.h"

// Opens the main menu when the game starts.
class GameController : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<GameController>& t);

 protected:
  void OnFirstFrame() override;

 private:
  platform::Handle<Quorvel::Event::VoidEvent> _mainMenu;
};
