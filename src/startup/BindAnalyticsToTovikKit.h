#pragma once

#include <deque>
#include <string>

#include "platform/data/TypeBuilder.h"
#include "platform/services/TovikGameEvent.h"
#include "startup/InitializationStep.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

using platform::services::TovikGameEvent;

// Forwards the publisher SDK's events to one more service. Events that come before that
// service is ready wait in a queue per kind and go out, oldest first, once it is.
class BindAnalyticsToTovikKit : public InitializationStep {
 public:
  static void Describe(platform::TypeBuilder<BindAnalyticsToTovikKit>& t) { DescribeSettings(t); }

  std::size_t GameQueueSize() const { return _gameQueue.size(); }
  std::size_t UaQueueSize() const { return _uaQueue.size(); }

 protected:
  template <class T>
  static void DescribeSettings(platform::TypeBuilder<T>& t) {
    t.Field("_logGameEvents", &BindAnalyticsToTovikKit::_logGameEvents)
        .Explain("forward the publisher's game events; false: they are dropped");
    t.Field("_logUaEvents", &BindAnalyticsToTovikKit::_logUaEvents)
        .Explain("forward the publisher's user-acquisition events; false: they are dropped");
  }

  void Execute(platform::Engine& engine) override;
  virtual bool IsReadyToFireEvents() { return false; }
  virtual void LogEvent(const TovikGameEvent&) {}

  void TryDequeueAndFireGameEvents();
  void TryDequeueAndFireUA();

 private:
  void QueueAndTryFireGameEvent(const TovikGameEvent& tovikEvent);
  void QueueAndTryFireUA(const TovikGameEvent& tovikEvent);
  void LogEventSafe(const TovikGameEvent& tovikEvent);

  bool _logGameEvents = true;
  bool _logUaEvents = true;
  std::deque<TovikGameEvent> _gameQueue;
  std::deque<TovikGameEvent> _uaQueue;
  // The lead-in of a failure's log line, made once at start-up.
  std::string _failureContext;
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
