#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/BlockPool.h"

namespace platform::services {

// One event for the attribution service: its token and text callback parameters in order.
class AdjustEvent {
 public:
  // From the block pool: an event made in play takes nothing from the heap.
  using CallbackParameterList = std::vector<std::pair<std::string, std::string>,
                                            PoolAllocator<std::pair<std::string, std::string>>>;

  explicit AdjustEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}

  // A key given again keeps its place and takes the later value.
  void AddCallbackParameter(std::string key, std::string value) {
    for (auto& [existing, text] : callbackParameters_)
      if (existing == key) {
        text = std::move(value);
        return;
      }
    callbackParameters_.emplace_back(std::move(key), std::move(value));
  }

  const std::string& EventToken() const { return eventToken_; }
  const CallbackParameterList& CallbackParameters() const { return callbackParameters_; }

 private:
  std::string eventToken_;
  CallbackParameterList callbackParameters_;
};

}  // namespace platform::services
