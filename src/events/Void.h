#pragma once

#include "platform/data/Value.h"

namespace Quorvel::Event {

// The empty payload of a VoidEvent.
using Void = platform::Void;

}  // namespace Quorvel::Event
