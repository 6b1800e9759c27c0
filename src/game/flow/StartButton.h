#pragma once

#include <vector>

#include "events/VoidEvent.h"
#include "platform/object/Component.h"

// Raises its start channel and the channels after it, once in its life.
class StartButton : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<StartButton>& t);
  void Invoke();

 private:
  platform::Handle<Quorvel::Event::VoidEvent> _onStartEvent;
  std::vector<platform::Handle<Quorvel::Event::VoidEvent>> _eventsAfterStart;
  bool _alreadyRaised = false;
};
