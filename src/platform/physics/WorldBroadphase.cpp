/*
 * Moves a proxy between a stage list of the moving tree, the parked state in no list, and the
 * still tree with its own list. Park and SetAside take it out of the staging; setAabb and
 * destroyProxy put a parked one back in a list before the base class handles it. Stage, links and
 * tree have to change together.
 */
#include "platform/physics/WorldBroadphase.h"

namespace platform {

bool WorldBroadphase::Park(btBroadphaseProxy* absproxy) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (proxy->stage == kParkedStage) return true;
  if (proxy->stage == STAGECOUNT || !proxy->leaf) return false;
  Unlink(proxy);
  proxy->links[0] = proxy->links[1] = nullptr;
  proxy->stage = kParkedStage;
  return true;
}

bool WorldBroadphase::SetAside(btBroadphaseProxy* absproxy) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (proxy->stage == STAGECOUNT) return true;
  if (!proxy->leaf) return false;
  // A parked proxy has null links and stage -1, so unlinking it again would write before the start
  // of m_stageRoots.
  if (proxy->stage != kParkedStage) Unlink(proxy);
  Refile(proxy, m_sets[0], m_sets[1]);
  JoinStage(proxy, STAGECOUNT);
  return true;
}

void WorldBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (proxy->stage == STAGECOUNT) {
    // Unlink finds the list's head by the proxy's stage, so it runs before JoinStage overwrites
    // that.
    Unlink(proxy);
    Refile(proxy, m_sets[1], m_sets[0]);
    JoinStage(proxy, m_stageCurrent);
  } else if (proxy->stage == kParkedStage) {
    JoinStage(proxy, m_stageCurrent);
  }
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void WorldBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (proxy->stage == kParkedStage) JoinStage(proxy, m_stageCurrent);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void WorldBroadphase::Refile(btDbvtProxy* proxy, btDbvt& from, btDbvt& to) {
  // Copied first, because removing the leaf gives up the node that holds the volume.
  const btDbvtVolume volume = proxy->leaf->volume;
  from.remove(proxy->leaf);
  proxy->leaf = to.insert(volume, proxy);
}

void WorldBroadphase::JoinStage(btDbvtProxy* proxy, int stage) {
  proxy->stage = stage;
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[stage];
  if (m_stageRoots[stage]) m_stageRoots[stage]->links[0] = proxy;
  m_stageRoots[stage] = proxy;
}

void WorldBroadphase::Unlink(btDbvtProxy* proxy) {
  // Without a predecessor the proxy heads its list, so the root moves on.
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    m_stageRoots[proxy->stage] = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

}  // namespace platform
