/*
 * Places a shadow under its target and sizes it by the target's height. OnCreate stores the
 * starting scale, finds the renderer and runs Follow once, so the shadow is in place before its
 * first OnFrame; each OnFrame then runs Follow again.
 */
#include "game/feedback/GroundShadow.h"

#include <algorithm>

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

TF_REGISTER_COMPONENT(GroundShadow);

void GroundShadow::Describe(platform::TypeBuilder<GroundShadow>& t) {
  t.Field("_target", &GroundShadow::_target)
      .Explain("the object whose shadow it is; drawn only while the target is active");
  t.Field("_groundHeight", &GroundShadow::_groundHeight)
      .Explain(
          "the world height of the ground it stands on (without _castDown, or with nothing "
          "below)",
          "metres");
  t.Field("_fadeHeight", &GroundShadow::_fadeHeight)
      .Explain(
          "the target's height above the ground at which the shadow has narrowed to half; 0: "
          "it never narrows",
          "metres");
  t.Field("_castDown", &GroundShadow::_castDown)
      .Explain("the ground is the top of the nearest collider straight below the target");
  t.Field("_lift", &GroundShadow::_lift)
      .Explain("how far above a cast-down surface it floats", "metres");
}

void GroundShadow::OnCreate() {
  // Read before Follow overwrites the local scale. Later scales are all worked out from this one,
  // so the narrowing does not build up from frame to frame.
  _fullScale = GetTransform().LocalScale();
  _renderer = Object().GetComponent<platform::MeshRenderer>();
  Follow();
}

void GroundShadow::OnFrame() {
  Follow();
}

void GroundShadow::Follow() {
  const bool shown = _target->Object().IsActiveInHierarchy();
  // Only the renderer is switched, so the shadow's own object stays active and can show itself
  // again.
  if (platform::MeshRenderer* renderer = _renderer.Get()) renderer->SetEnabled(shown);
  if (!shown) return;
  const platform::Vector3 at = _target->Position();
  const float ground = GroundUnder(at);
  GetTransform().SetPosition({at.x, ground, at.z});
  // Flat on the ground even under a tumbling parent (a loose prop carries its own shadow).
  GetTransform().SetRotation({});
  // With a fade height of 3, a target 1.5 above the ground gives a rise of 0.5 and a width of
  // 0.75. A target below the ground counts as 0, and a fade height of 0 skips the division.
  const float rise = _fadeHeight > 0 ? std::clamp((at.y - ground) / _fadeHeight, 0.0f, 1.0f) : 0;
  const float narrow = 1 - 0.5f * rise;
  GetTransform().SetLocalScale({_fullScale.x * narrow, _fullScale.y, _fullScale.z * narrow});
}

float GroundShadow::GroundUnder(platform::Vector3 at) const {
  if (!_castDown) return _groundHeight;
  const auto surface = platform::PhysicsWorld::Of(GetEngine()).SurfaceBelow(at);
  // The lift is added only to a surface that was found; the fallback height is used exactly as
  // set.
  return surface ? *surface + _lift : _groundHeight;
}
