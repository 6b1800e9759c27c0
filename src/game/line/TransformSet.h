/*
 * A runtime set whose elements are checked handles to transforms, described as its own type.
 */
#pragma once

#include "platform/object/Handle.h"
#include "platform/object/Transform.h"
#include "references/RuntimeSet.h"

class TransformSet
    : public Quorvel::ReferenceSystem::RuntimeSet<platform::Handle<platform::Transform>> {
 public:
  static void Describe(platform::TypeBuilder<TransformSet>& t);
};
