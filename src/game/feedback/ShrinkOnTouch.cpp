/*
 * On a collision with a Floor, tweens the object's scale down to a hundredth over _shrinkTime and
 * destroys the object from the tween's completion callback.
 */
#include "game/feedback/ShrinkOnTouch.h"

#include "game/stations/Floor.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"

TF_REGISTER_COMPONENT(ShrinkOnTouch);

void ShrinkOnTouch::Describe(platform::TypeBuilder<ShrinkOnTouch>& t) {
  t.Field("_shrinkTime", &ShrinkOnTouch::_shrinkTime)
      .Explain("how long it shrinks away after landing on a Floor, before it is destroyed", "s");
}

void ShrinkOnTouch::OnCollision(const platform::Collision& collision) {
  if (!collision.collider.Object().GetComponent<Floor>()) return;
  // The callback runs _shrinkTime later, when something else may already have removed the object,
  // so it keeps a handle and tests it instead of holding a bare pointer.
  platform::Handle<platform::SceneObject> self(&Object());
  platform::Engine* engine = &GetEngine();
  engine->Tweens()
      .Scale(GetTransform(), {0.01f, 0.01f, 0.01f}, _shrinkTime)
      .OnComplete([self, engine] {
        if (platform::SceneObject* object = self.Get()) engine->Destroy(*object);
      });
}
