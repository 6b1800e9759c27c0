#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform {

// The library's tree broadphase, with proxies of bodies that do not move set aside from its
// staging. The library moves a proxy it was not told of for a while to its tree of still
// proxies; the world tells it of every body in every step, so none ever goes there, and telling
// it of a body that did not move only puts the proxy back at the head of the current stage. A
// parked proxy is in no stage list, so it never goes there either, and costs nothing until it
// is told of a new box or goes: it then rejoins the current stage first, as the library expects.
class WorldBroadphase : public btDbvtBroadphase {
 public:
  // Takes a proxy out of the stage lists; false, with nothing done, for a proxy in the tree of
  // still ones or not yet filed in a tree.
  bool Park(btBroadphaseProxy* proxy);

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 protected:
  // At the head of the current stage's list, as the library files a proxy it makes or updates.
  void JoinCurrentStage(btDbvtProxy* proxy);
  // Out of its stage's list.
  void Unlink(btDbvtProxy* proxy);

 private:
  // The stage of a parked proxy: one no list of the library's has.
  static constexpr int kParkedStage = -1;
  void Unpark(btDbvtProxy* proxy);
};

}  // namespace platform
