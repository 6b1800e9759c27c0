/*
 * Generates the listener components, one per payload, with a macro that ties together a payload
 * type, the channel that carries it and the response list that answers it.
 */
#pragma once

#include "events/BaseGameEventListener.h"
#include "events/BehaviourEvent.h"
#include "events/BoolEvent.h"
#include "events/FloatEvent.h"
#include "events/IntEvent.h"
#include "events/Responses.h"
#include "events/Vector3Event.h"
#include "events/VoidEvent.h"

namespace Quorvel::Event {

// The body ends without a semicolon, so each use has to supply it. Describe needs the finished
// class name for its TypeBuilder, which is why Name is a parameter.
#define TF_DECLARE_LISTENER(Name, Payload, Channel, Response)                     \
  class Name : public BaseGameEventListener<Payload, Channel, Response> {         \
   public:                                                                        \
    static void Describe(platform::TypeBuilder<Name>& t) { DescribeListener(t); } \
  }

TF_DECLARE_LISTENER(VoidListener, Void, VoidEvent, VoidResponse);
// The leading :: reaches the channels declared at global scope; VoidEvent lives in this namespace
// and needs none.
TF_DECLARE_LISTENER(BoolListener, bool, ::BoolEvent, BoolResponse);
TF_DECLARE_LISTENER(IntegerListener, int, ::IntEvent, IntResponse);
TF_DECLARE_LISTENER(FloatListener, float, ::FloatEvent, FloatResponse);
TF_DECLARE_LISTENER(Vector3Listener, platform::Vector3, ::Vector3Event, Vector3Response);
TF_DECLARE_LISTENER(BehaviourListener, platform::Handle<platform::Component>, ::BehaviourEvent,
                    BehaviourResponse);

#undef TF_DECLARE_LISTENER

}  // namespace Quorvel::Event
