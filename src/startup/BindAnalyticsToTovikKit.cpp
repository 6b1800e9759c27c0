/*
 * Takes the game and user-acquisition events that TovikKit raises and passes them to one more
 * service. Running a step subscribes a handler for each kind; an event is dropped if its kind is
 * switched off, sent at once if none of its kind waits and the service is ready, and queued
 * otherwise. Derived steps supply the readiness test and the sending call. The base drains a queue
 * when another event of that kind arrives; Facebook's step also drains both when its
 * initialisation completes.
 */
#include "startup/BindAnalyticsToTovikKit.h"

#include <string>

#include "platform/base/Boundary.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/data/Errors.h"
#include "platform/data/TypeBuilder.h"
#include "platform/services/Adjust.h"
#include "platform/services/Facebook.h"
#include "platform/services/ServiceTrace.h"
#include "platform/services/TovikKit.h"
#include "startup/BindAdjustEvents.h"
#include "startup/BindFBEvents.h"
#include "startup/BindFirebaseEvents.h"
#include "startup/InitializeAdjust.h"
#include "startup/InitializeFacebook.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

TF_REGISTER_TYPE(BindAnalyticsToTovikKit, "BindAnalyticsToTovikKit", Asset);
TF_REGISTER_TYPE(BindAdjustEvents, "BindAdjustEvents", Asset);
TF_REGISTER_TYPE(BindFBEvents, "BindFBEvents", Asset);
TF_REGISTER_TYPE(BindFirebaseEvents, "BindFirebaseEvents", Asset);

using platform::services::TovikKit;

// typeid(*this) yields the dynamic type, so the name looked up for the failure text is the derived
// step's, not this base's. The text is made before the handlers are added, so no event is sent
// without it.
void BindAnalyticsToTovikKit::Execute(platform::Engine&) {
  // The handlers hold a checked handle: the step is an asset and outlives them in a run.
  _failureContext = "AnalyticsBinder::" + platform::TypeRegistry::Instance().NameOf(typeid(*this)) +
                    ": Exception on Log Event: ";
  const platform::Handle<BindAnalyticsToTovikKit> self(this);
  // Each Execute adds its own pair of handlers, and each pair forwards on its own, so the step
  // counts on running once; SdkInitializer's flag sees to that after a full pass.
  TovikKit::OnGameEvent().Add([self](const TovikGameEvent& e) {
    if (auto* step = self.Get()) step->QueueAndTryFireGameEvent(e);
  });
  TovikKit::OnUaEvent().Add([self](const TovikGameEvent& e) {
    if (auto* step = self.Get()) step->QueueAndTryFireUA(e);
  });
}

void BindAnalyticsToTovikKit::QueueAndTryFireGameEvent(const TovikGameEvent& tovikEvent) {
  if (!_logGameEvents) return;
  // Nothing waits and the service is ready: the event goes out at once, without a copy.
  if (_gameQueue.empty() && IsReadyToFireEvents()) return LogEventSafe(tovikEvent);
  // A ready service is not enough to skip the queue: if A and B still wait when C arrives, C joins
  // behind them and they go out as A, B, C.
  _gameQueue.push_back(tovikEvent);
  TryDequeueAndFireGameEvents();
}

// Works as the game path does, with its own switch and queue, so order is kept within a kind but
// not between the two kinds.
void BindAnalyticsToTovikKit::QueueAndTryFireUA(const TovikGameEvent& tovikEvent) {
  if (!_logUaEvents) return;
  if (_uaQueue.empty() && IsReadyToFireEvents()) return LogEventSafe(tovikEvent);
  _uaQueue.push_back(tovikEvent);
  TryDequeueAndFireUA();
}

void BindAnalyticsToTovikKit::TryDequeueAndFireGameEvents() {
  if (!_logGameEvents || !IsReadyToFireEvents()) return;
  while (!_gameQueue.empty()) {
    // The event leaves the queue before it is sent, so one that fails is not tried again, and a
    // nested call made while sending goes on with the next event instead of repeating this one.
    const TovikGameEvent next = std::move(_gameQueue.front());
    _gameQueue.pop_front();
    LogEventSafe(next);
  }
}

void BindAnalyticsToTovikKit::TryDequeueAndFireUA() {
  if (!_logUaEvents || !IsReadyToFireEvents()) return;
  while (!_uaQueue.empty()) {
    const TovikGameEvent next = std::move(_uaQueue.front());
    _uaQueue.pop_front();
    LogEventSafe(next);
  }
}

void BindAnalyticsToTovikKit::LogEventSafe(const TovikGameEvent& tovikEvent) {
  platform::Guard([&] { LogEvent(tovikEvent); }, _failureContext);
}

// ---- Adjust ----

bool BindAdjustEvents::IsReadyToFireEvents() {
  // The flag also turns true when Adjust's start was skipped, so events do not pile up in the
  // queues on such a platform.
  return InitializeAdjust::Initialized();
}

namespace {
// The text form of a parameter's value; a parameter without a value has none.
std::string TextOf(const std::string& eventName, const std::string& key,
                   const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
      // One parameter without a value costs the whole event: the throw leaves LogAdjustEvent
      // before TrackEvent is reached.
      throw platform::NullReferenceError("parameter \"" + key + "\" of event \"" + eventName +
                                         "\" has no value");
    case nlohmann::ordered_json::value_t::string:
      return value.get<std::string>();
    case nlohmann::ordered_json::value_t::boolean:
      return platform::Trace::Format(value.get<bool>());
    case nlohmann::ordered_json::value_t::number_float:
      return platform::Trace::Format(value.get<float>());
    // Whole numbers, arrays and objects end here. Strings have their own case because their JSON
    // text would carry quotation marks.
    default:
      return platform::services::CompactJson(value);
  }
}
}  // namespace

void BindAdjustEvents::LogAdjustEvent(const TovikGameEvent& tovikEvent) {
  platform::services::AdjustEvent adjustEvent(tovikEvent.eventName);
  // Without this test an array would be walked too, with its indexes as keys. Parameters that are
  // not an object leave the event with its name alone.
  if (tovikEvent.eventParams.is_object()) {
    for (const auto& [key, value] : tovikEvent.eventParams.items())
      adjustEvent.AddCallbackParameter(key, TextOf(tovikEvent.eventName, key, value));
  }
  platform::services::Adjust::TrackEvent(adjustEvent);
}

// ---- Facebook ----

void BindFBEvents::Execute(platform::Engine& engine) {
  // The base goes first, so events are already being queued by the time the wait for Facebook
  // begins.
  BindAnalyticsToTovikKit::Execute(engine);
  const platform::Handle<BindFBEvents> self(this);
  _fbInitializedToken = InitializeFacebook::OnInitialized().Add([self] {
    if (auto* step = self.Get()) step->FBInitialized();
  });
}

bool BindFBEvents::IsReadyToFireEvents() {
  return InitializeFacebook::IsInitialized();
}

void BindFBEvents::LogFacebookEvent(const TovikGameEvent& tovikEvent) {
  platform::services::Facebook::LogAppEvent(tovikEvent.eventName, 1.0f, tovikEvent.eventParams);
}

void BindFBEvents::FBInitialized() {
  InitializeFacebook::OnInitialized().Remove(_fbInitializedToken);
  // InitializeFacebook sets its flag before it raises the notification, so both drains find the
  // service ready. Waiting game events all go before waiting user-acquisition ones, whichever came
  // first.
  TryDequeueAndFireGameEvents();
  TryDequeueAndFireUA();
}

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
