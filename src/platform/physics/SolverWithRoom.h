#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace platform {

// The solver's working lists grow to the most bodies and contacts one step has had, so a new
// peak in play (the press's ball landing among more contacts than before) would reach the heap
// in a steady frame; they start with room for a busy level's worth.
class SolverWithRoom : public btSequentialImpulseConstraintSolver {
 public:
  static constexpr int kBodies = 64;
  static constexpr int kContacts = 256;

  SolverWithRoom() {
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
  }
};

}  // namespace platform
