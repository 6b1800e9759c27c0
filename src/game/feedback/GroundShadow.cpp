#include "game/feedback/GroundShadow.h"

#include <algorithm>

TF_REGISTER_COMPONENT(GroundShadow);

void GroundShadow::Describe(platform::TypeBuilder<GroundShadow>& t) {
  t.Field("_target", &GroundShadow::_target);
  t.Field("_groundHeight", &GroundShadow::_groundHeight);
  t.Field("_fadeHeight", &GroundShadow::_fadeHeight);
}

void GroundShadow::OnCreate() {
  _fullScale = GetTransform().LocalScale();
  Follow();
}

void GroundShadow::OnFrame() {
  Follow();
}

void GroundShadow::Follow() {
  const platform::Vector3 at = _target->Position();
  GetTransform().SetPosition({at.x, _groundHeight, at.z});
  const float rise =
      _fadeHeight > 0 ? std::clamp((at.y - _groundHeight) / _fadeHeight, 0.0f, 1.0f) : 0;
  const float narrow = 1 - 0.5f * rise;
  GetTransform().SetLocalScale({_fullScale.x * narrow, _fullScale.y, _fullScale.z * narrow});
}
