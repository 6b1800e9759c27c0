/*
 * Declares the interface through which a payload of type T reaches a listener.
 */
#pragma once

namespace Quorvel::Event {

template <class T>
class IGameEventListener {
 public:
  virtual ~IGameEventListener() = default;
  virtual void OnEventRaised(T item) = 0;
};

}  // namespace Quorvel::Event
