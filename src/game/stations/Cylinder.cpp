/*
 * Fills and empties one hole. Fall shows the object and starts a routine that lowers it along the
 * height curve and ends by playing the optional cap; Reset hides it and lifts it back. The
 * object's own active flag is the record of a filled hole, which CylinderSpawner reads, so nothing
 * else should toggle it.
 */
#include "game/stations/Cylinder.h"

#include "platform/core/Engine.h"
#include "platform/data/Errors.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(Cylinder);

void Cylinder::Describe(platform::TypeBuilder<Cylinder>& t) {
  t.Field("_fallTime", &Cylinder::_fallTime).Explain("the duration of the fall into the hole", "s");
  // The reset puts the cylinder at its first key's height.
  t.Field("_fallAnimation", &Cylinder::_fallAnimation, platform::MinKeys{1})
      .Explain(
          "the local height in metres against the normalised fall time; Reset puts it at the "
          "first key");
  t.Field("_capAnimator", &Cylinder::_capAnimator)
      .Explain("shown, with its Play trigger set, on landing; unset: nothing");
  t.Operation("Fall", &Cylinder::Fall);
  t.Operation("Reset", &Cylinder::Reset);
  t.CheckAgainstScene(&Cylinder::CheckCap);
}

void Cylinder::CheckCap(const Cylinder& self, platform::LoadContext& ctx) {
  const platform::Animator* cap = self._capAnimator.Get();
  if (!cap || cap->HasParameter("Play", true)) return;
  auto scope = ctx.Enter("_capAnimator");
  ctx.Fail("the Animator on \"" + cap->Object().Path() +
           "\" has no trigger \"Play\": the cylinder sets it as it lands");
}

void Cylinder::OnCreate() {
  FindRenderer();
}

void Cylinder::FindRenderer() {
  // Inactive objects are searched too, since the cylinder of an empty hole is hidden.
  _meshRenderer = Object().GetComponentInChildren<platform::MeshRenderer>(true);
}

void Cylinder::Fall() {
  // The hole counts as filled from here on, before the drop has finished.
  Object().SetActive(true);
  StartRoutine(FallDown());
}

platform::Routine Cylinder::FallDown() {
  platform::Transform& transform = GetTransform();
  float t = 0;
  // The time is read afresh each frame, so changing the shared variable affects a fall under way;
  // 0 skips the loop and lands directly. With 0.5 s, t = 0.1 reads the curve at 0.2.
  while (t < _fallTime->Value()) {
    // Read again each frame so that only y is overwritten and x and z stay as they are.
    platform::Vector3 local = transform.LocalPosition();
    local.y = _fallAnimation.Evaluate(t / _fallTime->Value());
    transform.SetLocalPosition(local);
    co_await platform::NextFrame{};
    t += GetEngine().DeltaTime();
  }
  platform::Vector3 local = transform.LocalPosition();
  // The loop ends without evaluating the curve at 1, so the exact resting height is set here.
  local.y = _fallAnimation.Evaluate(1);
  transform.SetLocalPosition(local);
  PlayCap();
}

void Cylinder::PlayCap() {
  // A cylinder without a cap just lands.
  if (!_capAnimator.IsSet()) return;
  _capAnimator->Object().SetActive(true);
  _capAnimator->SetTrigger("Play");
}

void Cylinder::SetColor(platform::Color color) {
  // The spawner colours a cylinder before Fall activates it, so this does not rely on OnCreate
  // having run.
  if (!_meshRenderer.IsSet()) FindRenderer();
  if (!_meshRenderer.IsSet())
    throw platform::NullReferenceError(Label() + ": no mesh renderer in its object or children");
  for (platform::Material* material : _meshRenderer->Materials()) material->SetColor(color);
}

void Cylinder::Reset() {
  Object().SetActive(false);
  // The fall animates the local height; the empty hole's rest height is a world height.
  platform::Vector3 world = GetTransform().Position();
  world.y = _fallAnimation[0].value;
  GetTransform().SetPosition(world);
}
