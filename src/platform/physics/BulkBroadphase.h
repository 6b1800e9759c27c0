#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/WorldBroadphase.h"

namespace platform {

// At least this many bodies entering the world in one go are filed in bulk; fewer cost little
// one by one. No shipped level has that many: only large scenes (the scaling benchmark's) do.
constexpr std::size_t kBulkEntries = 256;

// The physics library's tree broadphase files each new body on its own: it walks the tree down
// to the nearest leaf and asks the tree for the body's overlaps. Bodies arriving in a row along
// a line, as a level's objects do, grow the tree into long chains, so a scene of many bodies
// entering at once costs far more than in proportion. Between BeginBulk and EndBulk new bodies
// are held back and then filed together as balanced subtrees, the moving bodies' in the tree of
// moving proxies and the still bodies' set aside in the tree of still ones, where each would go
// at its first step; then each meets the bodies that came before it that it overlaps, in the
// order they came, as one by one it would meet them.
class BulkBroadphase : public WorldBroadphase {
 public:
  void BeginBulk() { bulk_ = true; }
  // Whether new proxies are held back to be filed together.
  bool Holding() const { return bulk_; }
  void EndBulk();

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  // A pair of overlapping proxies, the one that came later second.
  struct Found {
    btDbvtProxy* older;
    btDbvtProxy* newer;
  };
  static Found InOrder(btDbvtProxy* a, btDbvtProxy* b) {
    return a->m_uniqueId < b->m_uniqueId ? Found{a, b} : Found{b, a};
  }
  struct PairsWith;
  struct AmongThemselves;

  struct Built {
    btDbvtNode* moving = nullptr;
    btDbvtNode* still = nullptr;
  };
  Built FileBalanced();
  // A built subtree of `leaves` leaves joined to a tree.
  static btDbvtNode* Graft(btDbvt& tree, btDbvtNode* built, std::size_t leaves);
  // The ten low bits of a cell number, two zero bits after each.
  static std::uint32_t Spread(std::uint32_t cell);
  void SortByKey();
  btDbvtNode* Build(std::size_t begin, std::size_t end);
  static btDbvtVolume LeafVolume(const btDbvtProxy& proxy);
  static bool Still(const void* client);
  static btDbvtNode* NewNode(void* data);
  static void Join(btDbvtNode& parent, btDbvtNode* left, btDbvtNode* right);

  bool bulk_ = false;
  // A held-back proxy and the leaf volume it will have.
  struct Held {
    btDbvtProxy* proxy;
    btDbvtVolume volume;
  };
  std::vector<Held> held_;  // in the order they came
  // A held-back proxy's place on the curve, and where it stands in held_.
  struct Keyed {
    std::uint32_t key;
    std::uint32_t held;
  };
  std::vector<Keyed> order_, sorted_;
  std::vector<Found> found_;
};

}  // namespace platform
