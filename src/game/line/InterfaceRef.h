#pragma once

#include "platform/object/Component.h"
#include "platform/object/Handle.h"

// A checked reference to a component through one of its interfaces: using it after the
// component is gone fails as a null reference instead of touching freed memory.
template <class I>
class InterfaceRef {
 public:
  InterfaceRef(platform::Component& component, I& target)
      : component_(&component), target_(&target) {}

  I& operator*() const { return *Checked(); }
  I* operator->() const { return Checked(); }
  // The component itself, or nullptr when it is gone.
  platform::Component* Component() const { return component_.Get(); }

 private:
  I* Checked() const {
    component_.Checked();
    return target_;
  }

  platform::Handle<platform::Component> component_;
  I* target_;
};
