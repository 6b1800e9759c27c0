#pragma once

namespace platform {

// How a force added to a rigid body is read: as an impulse (mass times velocity change) or
// directly as a velocity change.
enum class ForceMode { Impulse, VelocityChange };

}  // namespace platform
