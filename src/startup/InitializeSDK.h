#pragma once

namespace platform {
class Engine;
}

namespace Quorvel::SdkSeparator {

// The start-up hook: runs the "SdkInitializer" resource's steps before the first scene loads.
class InitializeSDK {
 public:
  InitializeSDK() = delete;

  static constexpr const char* initializerPath = "SdkInitializer";

  // Without the resource the game runs without its outside services, silently.
  static void Initialize(platform::Engine& engine);
};

}  // namespace Quorvel::SdkSeparator
