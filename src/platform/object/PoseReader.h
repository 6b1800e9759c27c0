#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The readers that keep what they read of the scenes from frame to frame, each told apart which
// of the objects it watches moved (SceneObject::WatchPose, Engine::MovedObjects).
enum class PoseReader : std::uint8_t { DrawList, Physics };
inline constexpr std::size_t kPoseReaders = 2;

}  // namespace platform
