#pragma once

#include "game/line/IResettable.h"
#include "platform/animation/Animator.h"
#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/AnimationCurve.h"
#include "references/Variable.h"

// One hole's filling: hidden while the hole is empty, dropped in by Fall, put back by Reset.
// An active cylinder is a filled hole.
class Cylinder : public platform::Component, public IResettable {
 public:
  static void Describe(platform::TypeBuilder<Cylinder>& t);
  // A data error for a cap animator without the trigger a landing sets.
  static void CheckCap(const Cylinder& self, platform::LoadContext& ctx);

  void Fall();
  void SetColor(platform::Color color);
  void Reset() override;

 protected:
  void OnCreate() override;

 private:
  platform::Routine FallDown();
  void FindRenderer();
  void PlayCap();

  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _fallTime;
  platform::AnimationCurve _fallAnimation;
  platform::Handle<platform::Animator> _capAnimator;
  platform::Handle<platform::MeshRenderer> _meshRenderer;
};
