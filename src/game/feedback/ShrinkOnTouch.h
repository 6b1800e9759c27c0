#pragma once

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

// A loose object that shrinks away once it lands on a floor, then is destroyed.
class ShrinkOnTouch : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ShrinkOnTouch>& t);

 protected:
  void OnCollision(const platform::Collision& collision) override;

 private:
  float _shrinkTime = 0.5f;
};
