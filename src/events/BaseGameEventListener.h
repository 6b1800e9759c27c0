#pragma once

#include "events/IGameEventListener.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Handle.h"

namespace Quorvel::Event {

// Forwards every raise of its channel to its response list, from its creation to its
// destruction, whether or not it is enabled or active.
template <class T, class E, class UER>
class BaseGameEventListener : public platform::Component, public IGameEventListener<T> {
 public:
  E* GameEvent() const { return _channel.Get(); }
  const UER& Responses() const { return _responses; }
  void OnEventRaised(T item) final { _responses.Invoke(item); }

  template <class Self>
  static void DescribeListener(platform::TypeBuilder<Self>& t) {
    t.Field("_channel", &BaseGameEventListener::_channel)
        .Explain("the channel listened to; unset: it hears nothing");
    t.Field("_responses", &BaseGameEventListener::_responses)
        .Explain("the calls run, in order, with the payload of every raise of the channel");
  }

 protected:
  void OnCreate() override {
    if (E* channel = _channel.Get()) channel->RegisterListener(this);
  }
  void OnDestroy() override {
    if (E* channel = _channel.Get()) channel->UnregisterListener(this);
  }

 private:
  platform::Handle<E> _channel;
  UER _responses;
};

}  // namespace Quorvel::Event
