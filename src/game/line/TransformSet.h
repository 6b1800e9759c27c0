#pragma once

#include "platform/Handle.h"
#include "platform/Transform.h"
#include "references/RuntimeSet.h"

class TransformSet
    : public Quorvel::ReferenceSystem::RuntimeSet<platform::Handle<platform::Transform>> {
 public:
  static void Describe(platform::TypeBuilder<TransformSet>& t);
};
