#pragma once

#include <string>

namespace platform::services {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

const char* AdjustEnvironmentName(AdjustEnvironment environment);

// How the attribution service is to start: app token, environment and its options.
class AdjustConfig {
 public:
  AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel)
      : appToken_(std::move(appToken)),
        environment_(environment),
        allowSuppressLogLevel_(allowSuppressLogLevel) {}

  void SetLogLevel(AdjustLogLevel level) { logLevel_ = level; }
  void SetSendInBackground(bool send) { sendInBackground_ = send; }

  // The token is a secret of the app: it is handed to the service and never written out.
  const std::string& AppToken() const { return appToken_; }
  AdjustEnvironment Environment() const { return environment_; }
  bool AllowSuppressLogLevel() const { return allowSuppressLogLevel_; }
  AdjustLogLevel LogLevel() const { return logLevel_; }
  bool SendInBackground() const { return sendInBackground_; }

 private:
  std::string appToken_;
  AdjustEnvironment environment_;
  bool allowSuppressLogLevel_;
  AdjustLogLevel logLevel_ = AdjustLogLevel::Info;
  bool sendInBackground_ = false;
};

}  // namespace platform::services
