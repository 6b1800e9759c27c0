#pragma once

#include "platform/data/ResponseList.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Pointer.h"

namespace platform {

// Invokes its response list when a pointer goes down and comes up on the element.
class Button : public Component, public IPointerHandler {
 public:
  static void Describe(TypeBuilder<Button>& t);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Click();

 private:
  ResponseList<Void> onClick_;
  int downPointer_ = -1;
};

}  // namespace platform
