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

void WorldBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
  Unpark(static_cast<btDbvtProxy*>(proxy));
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void WorldBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  Unpark(static_cast<btDbvtProxy*>(proxy));
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void WorldBroadphase::Unpark(btDbvtProxy* proxy) {
  if (proxy->stage == kParkedStage) JoinCurrentStage(proxy);
}

void WorldBroadphase::JoinCurrentStage(btDbvtProxy* proxy) {
  proxy->stage = m_stageCurrent;
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[m_stageCurrent];
  if (m_stageRoots[m_stageCurrent]) m_stageRoots[m_stageCurrent]->links[0] = proxy;
  m_stageRoots[m_stageCurrent] = proxy;
}

void WorldBroadphase::Unlink(btDbvtProxy* proxy) {
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    m_stageRoots[proxy->stage] = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

}  // namespace platform
