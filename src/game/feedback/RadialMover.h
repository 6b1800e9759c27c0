#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// Drifts its object: every frame one step of _rotRadius in a direction that turns at
// _angularSpeed, so the path and its speed follow the frame rate.
class RadialMover : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<RadialMover>& t);

 protected:
  void OnFrame() override;

 private:
  float _rotRadius = 0;
  float _angularSpeed = 0;
  float _angle = 0;
  float _posX = 0;
  float _posZ = 0;
};
