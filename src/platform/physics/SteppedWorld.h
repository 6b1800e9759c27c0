#pragma once

#include <cstddef>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace platform {

// A body's user index in the library: whether the broadphase's cached box of a static or
// kinematic body was worked out from the pose it has (valid), it was moved or shaped since
// (stale), or it was not worked out since the body entered the world (new).
constexpr int kBoxStale = 0, kBoxValid = 1, kBoxNew = 2;

// From this many bodies on, the passes over a step's bodies ask for their memory ahead; a
// smaller world fits the caches, where that would only cost instructions.
constexpr std::size_t kBodiesToPrefetch = 256;

// Asks for `bytes` from `at` on, to be read a little later: a pass over bodies that lie far
// apart in a large world would otherwise wait on memory for each in turn.
inline void Prefetch(const void* at, std::size_t bytes) {
  for (std::size_t line = 0; line < bytes; line += 64)
    __builtin_prefetch(static_cast<const char*>(at) + line);
}
// What a step's passes read of a body: its pose, flags, marks and broadphase handle.
inline void PrefetchBody(const btCollisionObject& body) {
  Prefetch(&body, sizeof(btCollisionObject));
}

// The library's world, with the cost of a step growing with the bodies that move, not with all
// of them. The library works out every body's box and every kinematic body's speed in every
// step; here a static or kinematic body is only visited while it is awake: from when it enters
// the world or is woken (its pose or shape changed) until its box is worked out again and its
// speed has settled. A body visited gets what the library's step gives it, and one left alone
// already has it, so every step gives what the library's would have given.
//
// A step of a world without a moving body (no dynamic body, no contact) finds nothing to solve
// or move, yet the library would still build islands and run its solver on them. Only two
// things of such a step last: a kinematic body's speed, taken from how far it was moved, and the
// broadphase's tree and staging, which decide in what order later pairs are found and so the
// results of every later step. StepStill does those two the way a full step does, so the next
// full step starts from the same state either way.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void StepStill(btScalar timeStep) {
    saveKinematicState(timeStep);
    updateAabbs();
    computeOverlappingPairs();
  }

  // Into the world and out of it: what the world keeps awake is told of it.
  void Enter(btRigidBody& body);
  void Leave(btRigidBody& body);
  // A body whose pose or shape changed: its box is worked out again at the next pass, and a
  // kinematic one's speed in the next two steps (one for the move, one to settle at rest).
  void Wake(btRigidBody& body);

  // As the library's, over the awake bodies in the world's order: a dynamic body's box each
  // time, a still body's once after it was woken; then the still body is parked in the
  // broadphase (see WorldBroadphase), where the library would tell it of the same box again,
  // or set aside in its tree of still proxies when it has not moved since it entered.
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  // Where a body stands in a list, one past, in one of its user indices (0: not there).
  void JoinAwake(btCollisionObject& object);
  void LeaveAwake(btCollisionObject& object);
  void LeaveSettling(btRigidBody& body);
  bool PassOver(btCollisionObject& object);

  // In no order; put in the world's order by each pass.
  std::vector<btCollisionObject*> awake_;
  std::vector<btCollisionObject*> passed_;
  // Kinematic bodies whose saved speed may still change, with the saves they have left.
  struct Settling {
    btRigidBody* body;
    int savesLeft;
  };
  std::vector<Settling> settling_;
};

}  // namespace platform
