#pragma once

#include "events/VoidEvent.h"
#include "platform/object/Component.h"

// Counts a passed level, writes the record, and asks for the main menu; restart only asks.
class NextLevelButton : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<NextLevelButton>& t);
  void GoToStart();
  void Restart();

 private:
  platform::Handle<Quorvel::Event::VoidEvent> _onMainMenuRequested;
};
