#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// A loose object that shrinks away once it lands on a floor, then is destroyed.
class ShrinkOnTouch : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ShrinkOnTouch>& t);

 protected:
  void OnCollision(const platform::Collision& collision) override;

 private:
  float _shrinkTime = 0.5f;
};
