#pragma once

#include "platform/object/Value.h"

namespace Quorvel::Event {

// The empty payload of a VoidEvent.
using Void = platform::Void;

}  // namespace Quorvel::Event
