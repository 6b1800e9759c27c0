#pragma once

namespace platform {

// The identity of the platform the game runs on, as the command line gives it.
enum class RuntimePlatform { Android, IOS, Other };

// The current run's platform (RunContext).
class Runtime {
 public:
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform p);
};

}  // namespace platform
