#pragma once

#include "platform/object/Handle.h"
#include "references/RuntimeSet.h"

class FactoryPart;

// The parts of the line that is in the level now; the line fills and empties it.
class FactoryPartSet : public Quorvel::ReferenceSystem::RuntimeSet<platform::Handle<FactoryPart>> {
 public:
  static void Describe(platform::TypeBuilder<FactoryPartSet>& t);
};
