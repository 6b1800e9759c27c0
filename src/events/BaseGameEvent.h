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
    if (nesting_.Depth() > 0) {
      RaiseNested(item);
      return;
    }
    // The outermost raise, the common one, kept small enough to inline. While it runs the list
    // neither grows nor shifts (a registration waits in added_, a removal leaves the stand-in),
    // so the loop below is no more than the calls themselves.
    const Outermost raise(*this);
    if (platform::Trace::Enabled()) TraceRaise(item);
    CallListeners(item);
  }

  void RegisterListener(IGameEventListener<T>* listener) {
    if (Contains(_eventListeners, listener) || Contains(added_, listener)) return;
    if (nesting_.Depth() > 0) {
      added_.push_back(listener);
      unsettled_ = true;
    } else {
      _eventListeners.push_back(listener);
    }
  }

  void UnregisterListener(IGameEventListener<T>* listener) {
    for (auto* list : {&_eventListeners, &added_}) {
      auto it = std::find(list->begin(), list->end(), listener);
      if (it == list->end()) continue;
      if (nesting_.Depth() > 0) {
        *it = &removed_;
        unsettled_ = true;
      } else {
        list->erase(it);
      }
      return;
    }
  }

  // The registered listeners, for inspection.
  std::size_t ListenerCount() const {
    const auto live = [](const auto& list) {
      return static_cast<std::size_t>(
          std::count_if(list.begin(), list.end(), [](auto* l) { return l != &removed_; }));
    };
    return live(_eventListeners) + live(added_);
  }

 protected:
  template <class Self>
  static void DescribeRaise(platform::TypeBuilder<Self>& t) {
    t.Operation("Raise", &BaseGameEvent::Raise);
  }

 private:
  // Stands in a removed listener's place until the outermost raise ends.
  class Removed : public IGameEventListener<T> {
   public:
    void OnEventRaised(T) override {}
  };

  struct Outermost {
    explicit Outermost(BaseGameEvent& e) : event(e), depth(e.nesting_) {}
    ~Outermost() {
      if (event.unsettled_) event.Settle();
    }
    Outermost(const Outermost&) = delete;
    Outermost& operator=(const Outermost&) = delete;
    BaseGameEvent& event;
    platform::NestingLimit::Outermost depth;
  };

  // A raise inside a raise of the same channel (a response raising it again): it also calls the
  // listeners registered so far in the raises around it, as the list they will join.
  [[gnu::noinline]] void RaiseNested(T item) {
    const platform::NestingLimit::Entry entry(nesting_);
    if (!entry.Entered()) {
      if (entry.FirstRefusal()) ReportRunaway();
      return;
    }
    if (platform::Trace::Enabled()) TraceRaise(item);
    // By index: a response may register more, which waits for the next raise.
    for (std::size_t i = added_.size(); i-- > 0;) added_[i]->OnEventRaised(item);
    CallListeners(item);
  }

  // Last registered first, each through one indirect call.
  void CallListeners(const T& item) {
    IGameEventListener<T>* const* const first = _eventListeners.data();
    for (IGameEventListener<T>* const* at = first + _eventListeners.size(); at != first;)
      (*--at)->OnEventRaised(item);
  }

  // After the outermost raise: the removed leave, the registered join at the end in order.
  [[gnu::noinline]] void Settle() {
    std::erase(_eventListeners, &removed_);
    for (auto* l : added_)
      if (l != &removed_) _eventListeners.push_back(l);
    added_.clear();
    unsettled_ = false;
  }

  static bool Contains(const std::vector<IGameEventListener<T>*>& list,
                       IGameEventListener<T>* listener) {
    return std::find(list.begin(), list.end(), listener) != list.end();
  }

  void ReportRunaway() const {
    platform::Log::Error(TypeName() + ": \"" + Name() + "\" was raised inside its own raise " +
                         std::to_string(platform::NestingLimit::kMaxDepth) +
                         " deep, so a response raises it again without end; that raise and the "
                         "nested ones after it are dropped");
  }

  [[gnu::noinline]] void TraceRaise(const T& item) const {
    const std::string payload = platform::TraceText(platform::PayloadValue(item));
    platform::Trace::Line("raise", payload.empty() ? Name() : Name() + " " + payload);
  }

  static inline Removed removed_;

  std::vector<IGameEventListener<T>*> _eventListeners;
  // Registered during a raise, in order; they join the list when the outermost raise ends.
  std::vector<IGameEventListener<T>*> added_;
  platform::NestingLimit nesting_;
  bool unsettled_ = false;
};

}  // namespace Quorvel::Event
