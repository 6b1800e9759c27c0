#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "events/IGameEventListener.h"
#include "platform/base/Log.h"
#include "platform/base/NestingLimit.h"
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
    RaiseDepth depth(*this);
    if (!depth.entry.Entered()) {
      if (depth.entry.FirstRefusal()) ReportRunaway();
      return;
    }
    if (platform::Trace::Enabled()) TraceRaise(item);
    // Walked by index and never copied. While a raise is under way removals leave a hole, so
    // a response that unregisters another listener cannot shift the entries still to be called.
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
    if (nesting_.Depth() > 0) {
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
    explicit RaiseDepth(BaseGameEvent& e) : event(e), entry(e.nesting_) {}
    ~RaiseDepth() {
      // The entry leaves after this body: a depth of 1 is the outermost raise ending.
      if (entry.Entered() && event.nesting_.Depth() == 1 && event.holes_) {
        std::erase(event._eventListeners, nullptr);
        event.holes_ = false;
      }
    }
    BaseGameEvent& event;
    platform::NestingLimit::Entry entry;
  };

  void ReportRunaway() const {
    platform::Log::Error(TypeName() + ": \"" + Name() + "\" was raised inside its own raise " +
                         std::to_string(platform::NestingLimit::kMaxDepth) +
                         " deep, so a response raises it again without end; that raise and the "
                         "nested ones after it are dropped");
  }

  void TraceRaise(const T& item) const {
    const std::string payload = platform::Trace::Format(platform::PayloadValue(item));
    platform::Trace::Line("raise", payload.empty() ? Name() : Name() + " " + payload);
  }

  std::vector<IGameEventListener<T>*> _eventListeners;
  platform::NestingLimit nesting_;
  bool holes_ = false;
};

}  // namespace Quorvel::Event
