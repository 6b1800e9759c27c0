#pragma once

namespace platform {

class BoxCollider;
class SceneObject;

// A new contact, as one side sees it: the other side's collider that was touched and the object
// that carries it. Delivered at the end of the fixed step that made the contact.
struct Collision {
  BoxCollider& collider;
  SceneObject& object;
};

}  // namespace platform
