#pragma once

namespace platform {

// The identity of the platform the game runs on, as the command line gives it.
enum class RuntimePlatform { Android, IOS, Other };

class Runtime {
 public:
  static RuntimePlatform Platform() { return current_; }
  static void SetPlatform(RuntimePlatform p) { current_ = p; }

 private:
  static inline thread_local RuntimePlatform current_ = RuntimePlatform::Other;
};

}  // namespace platform
