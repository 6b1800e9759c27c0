/*
 * Defines channels that differ only in payload type: each derives from BaseGameEvent with its
 * payload and passes its own TypeBuilder to the inherited DescribeRaise. They are separate classes
 * and not aliases, because the builder and the registration both take the class itself, which
 * gives each channel a type of its own.
 */
#pragma once

#include "events/BaseGameEvent.h"
#include "platform/base/Math.h"
#include "platform/object/Component.h"

// The channels that only fix their payload.

class BoolEvent : public Quorvel::Event::BaseGameEvent<bool> {
 public:
  static void Describe(platform::TypeBuilder<BoolEvent>& t) { DescribeRaise(t); }
};

class IntEvent : public Quorvel::Event::BaseGameEvent<int> {
 public:
  static void Describe(platform::TypeBuilder<IntEvent>& t) { DescribeRaise(t); }
};

class FloatEvent : public Quorvel::Event::BaseGameEvent<float> {
 public:
  static void Describe(platform::TypeBuilder<FloatEvent>& t) { DescribeRaise(t); }
};

class Vector3Event : public Quorvel::Event::BaseGameEvent<platform::Vector3> {
 public:
  static void Describe(platform::TypeBuilder<Vector3Event>& t) { DescribeRaise(t); }
};

// Payload: a scene component (a ring passes itself).
class BehaviourEvent : public Quorvel::Event::BaseGameEvent<platform::Handle<platform::Component>> {
 public:
  static void Describe(platform::TypeBuilder<BehaviourEvent>& t) { DescribeRaise(t); }
};
