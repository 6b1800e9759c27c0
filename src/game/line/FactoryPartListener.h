/*
 * Binds the generic event listener to the factory part channel, so a scene object can answer a
 * published part with a list of responses.
 */
#pragma once

#include "events/BaseGameEventListener.h"
#include "game/line/FactoryPart.h"
#include "game/line/FactoryPartEvent.h"
#include "game/line/FactoryPartResponse.h"

class FactoryPartListener
    : public Quorvel::Event::BaseGameEventListener<platform::Handle<FactoryPart>, FactoryPartEvent,
                                                   FactoryPartResponse> {
 public:
  static void Describe(platform::TypeBuilder<FactoryPartListener>& t) { DescribeListener(t); }
};
