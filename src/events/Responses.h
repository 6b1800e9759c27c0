#pragma once

#include "events/Void.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ResponseList.h"

namespace Quorvel::Event {

using VoidResponse = platform::ResponseList<Void>;
using BoolResponse = platform::ResponseList<bool>;
using IntResponse = platform::ResponseList<int>;
using FloatResponse = platform::ResponseList<float>;
using Vector3Response = platform::ResponseList<platform::Vector3>;
using BehaviourResponse = platform::ResponseList<platform::Handle<platform::Component>>;

}  // namespace Quorvel::Event
