#pragma once

#include "events/Void.h"
#include "platform/base/Math.h"
#include "platform/data/ResponseList.h"
#include "platform/object/Component.h"

namespace Quorvel::Event {

using VoidResponse = platform::ResponseList<Void>;
using BoolResponse = platform::ResponseList<bool>;
using IntResponse = platform::ResponseList<int>;
using FloatResponse = platform::ResponseList<float>;
using Vector3Response = platform::ResponseList<platform::Vector3>;
using BehaviourResponse = platform::ResponseList<platform::Handle<platform::Component>>;

}  // namespace Quorvel::Event
