/*
 * Swaps the component's object for a copy of a template when it collides with an object that has a
 * Floor component; other contacts are ignored.
 */
#include "game/feedback/ReplaceOnTouch.h"

#include "game/stations/Floor.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"

TF_REGISTER_COMPONENT(ReplaceOnTouch);

void ReplaceOnTouch::Describe(platform::TypeBuilder<ReplaceOnTouch>& t) {
  t.Field("_replaceObject", &ReplaceOnTouch::_replaceObject)
      .Explain("the template whose copy replaces the object when it lands on a Floor");
}

void ReplaceOnTouch::OnCollision(const platform::Collision& collision) {
  if (!collision.collider.Object().GetComponent<Floor>()) return;
  platform::Engine& engine = GetEngine();
  // The copy takes its parent, position and rotation from the old object, so it is made before
  // that object is destroyed.
  engine.Instantiate(_replaceObject.Name(), Object().Parent(), GetTransform().Position(),
                     GetTransform().Rotation());
  engine.Destroy(Object());
}
