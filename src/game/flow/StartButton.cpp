/*
 * Raises a start channel and then a list of further channels, on the first Invoke only.
 */
#include "game/flow/StartButton.h"

TF_REGISTER_COMPONENT(StartButton);

void StartButton::Describe(platform::TypeBuilder<StartButton>& t) {
  t.Field("_onStartEvent", &StartButton::_onStartEvent)
      .Explain("raised by the button's first Invoke");
  t.Field("_eventsAfterStart", &StartButton::_eventsAfterStart)
      .Explain("raised in order after the start channel");
  t.Operation("Invoke", &StartButton::Invoke);
}

void StartButton::Invoke() {
  // Nothing clears the flag, so only a new instance of the component can raise the channels again.
  if (_alreadyRaised) return;
  // Set first, so a response that calls Invoke again does nothing.
  _alreadyRaised = true;
  _onStartEvent->Raise();
  for (const auto& channel : _eventsAfterStart) channel->Raise();
}
