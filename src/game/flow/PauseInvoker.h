#pragma once

#include "events/BoolEvent.h"
#include "platform/object/Component.h"

// Stops and restarts game time; losing focus pauses, regaining it does not unpause.
class PauseInvoker : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PauseInvoker>& t);
  void Pause();
  void Unpause();

 protected:
  void OnFocusChanged(bool focused) override;

 private:
  platform::Handle<BoolEvent> _onGamePaused;
};
