#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "events/IGameEventListener.h"
#include "platform/base/Trace.h"
#include "platform/data/ResponseList.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"

namespace Quorvel::Event {

// A channel: a shared asset that calls every registered listener, last registered first.
template <class T>
class BaseGameEvent : public platform::Asset {
 public:
  void Raise(T item) {
    if (platform::Trace::Enabled()) TraceRaise(item);
    // Walked by index and never copied. While a raise is under way removals leave a hole, so
    // a response that unregisters another listener cannot shift the entries still to be called.
    RaiseDepth depth(*this);
    const std::size_t n = _eventListeners.size();
    for (std::size_t i = n; i-- > 0;) {
      if (IGameEventListener<T>* listener = _eventListeners[i]) listener->OnEventRaised(item);
    }
  }

  void RegisterListener(IGameEventListener<T>* listener) {
    if (std::find(_eventListeners.begin(), _eventListeners.end(), listener) ==
        _eventListeners.end())
      _eventListeners.push_back(listener);
  }

  void UnregisterListener(IGameEventListener<T>* listener) {
    auto it = std::find(_eventListeners.begin(), _eventListeners.end(), listener);
    if (it == _eventListeners.end()) return;
    if (raising_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      _eventListeners.erase(it);
    }
  }

  // The registered listeners, for inspection.
  std::size_t ListenerCount() const {
    return static_cast<std::size_t>(std::count_if(_eventListeners.begin(), _eventListeners.end(),
                                                  [](auto* l) { return l != nullptr; }));
  }

 protected:
  template <class Self>
  static void DescribeRaise(platform::TypeBuilder<Self>& t) {
    t.Operation("Raise", &BaseGameEvent::Raise);
  }

 private:
  struct RaiseDepth {
    explicit RaiseDepth(BaseGameEvent& e) : event(e) { ++event.raising_; }
    ~RaiseDepth() {
      if (--event.raising_ == 0 && event.holes_) {
        std::erase(event._eventListeners, nullptr);
        event.holes_ = false;
      }
    }
    BaseGameEvent& event;
  };

  void TraceRaise(const T& item) const {
    const std::string payload = platform::Trace::Format(platform::PayloadValue(item));
    platform::Trace::Line("raise", payload.empty() ? Name() : Name() + " " + payload);
  }

  std::vector<IGameEventListener<T>*> _eventListeners;
  int raising_ = 0;
  bool holes_ = false;
};

}  // namespace Quorvel::Event
