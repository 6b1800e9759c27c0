#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform {

// The library's tree broadphase, with proxies of bodies that do not move set aside from its
// staging. The library moves a proxy it was not told of for a while to its tree of still
// proxies; the world tells it of every body in every step, so none ever goes there, and telling
// it of a body that did not move only puts the proxy back at the head of the current stage. A
// parked proxy is in no stage list, so it never goes there either, and costs nothing until it
// is told of a new box or goes: it then rejoins the current stage first, as the library expects.
//
// The library also re-balances its tree of moving proxies a little in every step, a walk from
// the root that grows with the tree and misses the cache once the tree is large, whether or not
// anything moved. A proxy set aside goes to the tree of still proxies with the leaf volume it
// has, so it pairs as it did; that tree is re-balanced only for a while after the library's own
// staging moved proxies there, which never happens here, so a world at rest costs what its
// moving proxies cost. A set-aside proxy told of a box comes back to the moving tree first, with
// its leaf volume, and is then updated as a parked one would be.
class WorldBroadphase : public btDbvtBroadphase {
 public:
  // Takes a proxy out of the stage lists; false, with nothing done, for a proxy in the tree of
  // still ones or not yet filed in a tree.
  bool Park(btBroadphaseProxy* proxy);
  // Moves a proxy of the moving tree to the tree of still ones and out of the stage lists; true
  // also for one already there, false, with nothing done, for one not yet filed in a tree.
  bool SetAside(btBroadphaseProxy* proxy);
  static bool IsSetAside(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT;
  }
  // Whether the moving tree is large enough for its re-balancing to be worth setting proxies
  // aside from it: below that a step's walk is short, and a proxy set aside as it enters takes
  // two more walks of the trees.
  bool WorthSettingAside() const { return m_sets[0].m_leaves >= kLeavesWorthSettingAside; }

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 protected:
  // At the head of a stage's list (STAGECOUNT: the still tree's), as the library files a proxy
  // it makes, updates or moves to the still tree.
  void JoinStage(btDbvtProxy* proxy, int stage);
  // Out of its stage's list.
  void Unlink(btDbvtProxy* proxy);

 private:
  static constexpr int kLeavesWorthSettingAside = 256;
  // The stage of a parked proxy: one no list of the library's has.
  static constexpr int kParkedStage = -1;
  // From one tree to the other, with the leaf volume it has.
  static void Refile(btDbvtProxy* proxy, btDbvt& from, btDbvt& to);
};

}  // namespace platform
