#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::services {

// One event for the attribution service: its token and text callback parameters in order.
class AdjustEvent {
 public:
  explicit AdjustEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}

  void AddCallbackParameter(std::string key, std::string value) {
    callbackParameters_.emplace_back(std::move(key), std::move(value));
  }

  const std::string& EventToken() const { return eventToken_; }
  const std::vector<std::pair<std::string, std::string>>& CallbackParameters() const {
    return callbackParameters_;
  }

 private:
  std::string eventToken_;
  std::vector<std::pair<std::string, std::string>> callbackParameters_;
};

}  // namespace platform::services
