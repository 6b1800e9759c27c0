#pragma once

#include "events/BaseGameEvent.h"
#include "platform/object/Handle.h"

class FactoryPart;

// A channel whose payload is a factory part (the current part publishing itself).
class FactoryPartEvent : public Quorvel::Event::BaseGameEvent<platform::Handle<FactoryPart>> {
 public:
  static void Describe(platform::TypeBuilder<FactoryPartEvent>& t) { DescribeRaise(t); }
};
