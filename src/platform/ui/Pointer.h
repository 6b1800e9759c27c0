#pragma once

namespace platform {

// A pointer going down or up, in screen fractions from the top left.
struct PointerEvent {
  enum class Kind { Down, Up };
  Kind kind = Kind::Down;
  float x = 0.5f;
  float y = 0.5f;
  int pointer = 0;
};

// A component that takes pointer events on its object's UI rect.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace platform
