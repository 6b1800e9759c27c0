#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform::services {

// An analytics event of the publisher's SDK, handed to its subscribers by value.
struct TovikGameEvent {
  std::string eventName;
  // An object of parameters in the order they were given; null when the event has none.
  nlohmann::ordered_json eventParams;
};

}  // namespace platform::services
