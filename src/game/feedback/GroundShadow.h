#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshRenderer.h"

// A flat shadow on the ground under a moving thing, so its height and depth read: every frame
// it stands at the target's x and z on the ground's height, and narrows as the target rises.
// Its object carries the shadow's flat dark mesh, lying flat whatever its parent does, drawn
// only while the target is active. With
// `_castDown` the ground is whatever the target would land on (the nearest collider straight
// below it, else `_groundHeight`), so the shadow also shows where a dropped thing will land.
class GroundShadow : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<GroundShadow>& t);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Follow();
  float GroundUnder(platform::Vector3 at) const;

  platform::Handle<platform::Transform> _target;
  // World height of the ground the shadow lies on.
  float _groundHeight = 0;
  // Height above the ground at which the shadow has narrowed to its smallest.
  float _fadeHeight = 3;
  bool _castDown = false;
  // How far above a surface found below the shadow floats, so that it is drawn over it.
  float _lift = 0.01f;
  platform::Vector3 _fullScale{1, 0.02f, 1};
  platform::Handle<platform::MeshRenderer> _renderer;
};
