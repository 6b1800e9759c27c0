#pragma once

// Shared by the tests of the service stand-ins and of the game code that talks to them: the
// stand-ins keep class-level state for the whole run, so each case starts from none.

#include <string>
#include <vector>

#include "platform/core/RuntimePlatform.h"
#include "platform/services/Adjust.h"
#include "platform/services/Facebook.h"
#include "platform/services/TovikKit.h"
#include "support/TestSupport.h"

namespace testsupport {

class ServicesReset {
 public:
  ServicesReset() { Reset(); }
  ~ServicesReset() {
    Reset();
    platform::Runtime::SetPlatform(platform::RuntimePlatform::Other);
  }
  ServicesReset(const ServicesReset&) = delete;
  ServicesReset& operator=(const ServicesReset&) = delete;

 private:
  static void Reset() {
    platform::services::TovikKit::ResetForTesting();
    platform::services::Adjust::ResetForTesting();
    platform::services::Facebook::ResetForTesting();
  }
};

// The "sdk" trace lines, as "<frame> <Service> <call> [args]".
inline std::vector<std::string> SdkLines(TestEngine& engine) {
  return engine.Capture().Lines("sdk");
}

// A data directory with an empty Boot scene and these game.json services settings.
inline DataDir ServicesData(const std::string& servicesJson = "{}") {
  DataDir data;
  data.Game(R"({"boot": "Boot", "services": )" + servicesJson + "}");
  data.Scene("Boot", "[]");
  return data;
}

}  // namespace testsupport
