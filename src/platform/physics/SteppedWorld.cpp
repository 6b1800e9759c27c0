#include "platform/physics/SteppedWorld.h"

#include <algorithm>

#include "platform/physics/WorldBroadphase.h"

namespace platform {

namespace {
// The first save after a move takes the speed of the move; the second the speed at rest, which
// later saves give again unchanged.
constexpr int kSavesToSettle = 2;
constexpr std::size_t kBodiesAhead = 12, kEntriesAhead = 6, kLeavesAhead = 3;

// Its shape and broadphase entry, once the body is there.
void PrefetchEntry(const btCollisionObject& object) {
  __builtin_prefetch(object.getCollisionShape());
  __builtin_prefetch(object.getBroadphaseHandle());
}
// The entry's tree leaf, once the entry is there.
void PrefetchLeaf(const btCollisionObject& object) {
  if (const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle()))
    __builtin_prefetch(proxy->leaf);
}
}  // namespace

void SteppedWorld::Enter(btRigidBody& body) {
  addRigidBody(&body);
  Wake(body);
}

void SteppedWorld::Leave(btRigidBody& body) {
  LeaveAwake(body);
  LeaveSettling(body);
  removeRigidBody(&body);
}

void SteppedWorld::Wake(btRigidBody& body) {
  JoinAwake(body);
  if (!body.isKinematicObject()) return;
  if (body.getUserIndex3() == 0) {
    settling_.push_back({&body, kSavesToSettle});
    body.setUserIndex3(static_cast<int>(settling_.size()));
  } else {
    settling_[static_cast<std::size_t>(body.getUserIndex3() - 1)].savesLeft = kSavesToSettle;
  }
}

void SteppedWorld::JoinAwake(btCollisionObject& object) {
  if (object.getUserIndex2() != 0) return;
  awake_.push_back(&object);
  object.setUserIndex2(static_cast<int>(awake_.size()));
}

void SteppedWorld::LeaveAwake(btCollisionObject& object) {
  const int at = object.getUserIndex2();
  if (at == 0) return;
  btCollisionObject* last = awake_.back();
  awake_[static_cast<std::size_t>(at - 1)] = last;
  last->setUserIndex2(at);
  awake_.pop_back();
  object.setUserIndex2(0);
}

void SteppedWorld::LeaveSettling(btRigidBody& body) {
  const int at = body.getUserIndex3();
  if (at == 0) return;
  Settling last = settling_.back();
  settling_[static_cast<std::size_t>(at - 1)] = last;
  last.body->setUserIndex3(at);
  settling_.pop_back();
  body.setUserIndex3(0);
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
  for (std::size_t i = 0; i < settling_.size();) {
    Settling& s = settling_[i];
    if (s.body->getActivationState() != ISLAND_SLEEPING && s.body->isKinematicObject())
      s.body->saveKinematicState(timeStep);
    if (--s.savesLeft > 0 && s.body->isKinematicObject()) {
      ++i;
      continue;
    }
    LeaveSettling(*s.body);
  }
}

// Whether the body stays awake after its part of the pass.
bool SteppedWorld::PassOver(btCollisionObject& object) {
  if (!m_forceUpdateAllAabbs && !object.isActive()) return true;
  // A dynamic body moves in every step; a body the library has stopped simulating takes the
  // library's own path.
  if (!object.isStaticOrKinematicObject() || object.getActivationState() == DISABLE_SIMULATION) {
    updateSingleAabb(&object);
    return true;
  }
  auto& broadphase = *static_cast<WorldBroadphase*>(getBroadphase());
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (object.getUserIndex() == kBoxValid &&
      (WorldBroadphase::IsSetAside(proxy) || broadphase.Park(proxy)))
    return false;
  const bool entered = object.getUserIndex() == kBoxNew;
  updateSingleAabb(&object);
  object.setUserIndex(kBoxValid);
  // In a large world a body at rest since it entered goes to the tree of still proxies. One that
  // was moved is likely to move again: it stays in the moving tree, parked, rather than change
  // trees at every move.
  const bool aside = entered && broadphase.WorthSettingAside();
  return !(aside ? broadphase.SetAside(proxy) : broadphase.Park(proxy));
}

void SteppedWorld::updateAabbs() {
  passed_.clear();
  const auto keep = [&](btCollisionObject* object) {
    if (PassOver(*object)) {
      passed_.push_back(object);
    } else {
      object->setUserIndex2(0);
    }
  };
  // In the world's order, as the library's pass goes: the order in which boxes change is the
  // order in which new pairs are found. Past a quarter of the bodies, walking them all is
  // cheaper than sorting the awake ones.
  if (awake_.size() * 4 > static_cast<std::size_t>(m_collisionObjects.size())) {
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (m_collisionObjects[i]->getUserIndex2() != 0) keep(m_collisionObjects[i]);
  } else {
    const auto inWorldOrder = [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    };
    // Bodies are mostly woken in the world's order already.
    if (!std::is_sorted(awake_.begin(), awake_.end(), inWorldOrder))
      std::sort(awake_.begin(), awake_.end(), inWorldOrder);
    // In a large world the awake bodies, their shapes, broadphase entries and tree leaves lie
    // far apart, and each waits on memory in turn: each is asked for a few bodies ahead.
    if (static_cast<std::size_t>(m_collisionObjects.size()) < kBodiesToPrefetch) {
      for (btCollisionObject* object : awake_) keep(object);
    } else {
      const std::size_t count = awake_.size();
      for (std::size_t i = 0; i < count; ++i) {
        if (i + kBodiesAhead < count) PrefetchBody(*awake_[i + kBodiesAhead]);
        if (i + kEntriesAhead < count) PrefetchEntry(*awake_[i + kEntriesAhead]);
        if (i + kLeavesAhead < count) PrefetchLeaf(*awake_[i + kLeavesAhead]);
        keep(awake_[i]);
      }
    }
  }
  awake_.swap(passed_);
  for (std::size_t i = 0; i < awake_.size(); ++i) awake_[i]->setUserIndex2(static_cast<int>(i + 1));
}

}  // namespace platform
