#include "platform/physics/WorldBroadphase.h"

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <vector>

namespace {

using platform::WorldBroadphase;

btBroadphaseProxy* Box(WorldBroadphase& broadphase, float x) {
  return broadphase.createProxy(btVector3(x, 0, 0), btVector3(x + 1, 1, 1), 0, nullptr,
                                btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                nullptr);
}

// Every proxy in the staging lists, each list walked from its root.
std::vector<const btDbvtProxy*> Staged(const WorldBroadphase& broadphase) {
  std::vector<const btDbvtProxy*> staged;
  for (const btDbvtProxy* root : broadphase.m_stageRoots)
    for (const btDbvtProxy* p = root; p; p = p->links[1]) staged.push_back(p);
  return staged;
}

bool Has(const std::vector<const btDbvtProxy*>& proxies, const btBroadphaseProxy* proxy) {
  for (const btDbvtProxy* p : proxies)
    if (p == proxy) return true;
  return false;
}

// A parked proxy stays in the tree of moving proxies however many steps pass (the library would
// move one it was not told of to the tree of still ones), is out of the staging lists, and
// rejoins them, as the library expects, when it is given a new box or goes.
TEST(WorldBroadphase, AParkedProxyNeverAgesAndRejoinsTheStagesWhenItMovesOrGoes) {
  WorldBroadphase broadphase;
  btBroadphaseProxy* parked = Box(broadphase, 0);
  btBroadphaseProxy* idle = Box(broadphase, 10);
  btBroadphaseProxy* other = Box(broadphase, 20);
  ASSERT_TRUE(broadphase.Park(parked));
  EXPECT_TRUE(broadphase.Park(parked)) << "parking twice is parking once";
  EXPECT_FALSE(Has(Staged(broadphase), parked));
  for (int step = 0; step < 4; ++step) broadphase.calculateOverlappingPairs(nullptr);
  EXPECT_NE(static_cast<btDbvtProxy*>(parked)->leaf, nullptr);
  EXPECT_EQ(broadphase.m_sets[0].m_leaves, 1) << "only the parked proxy is left among the moving";
  EXPECT_EQ(broadphase.m_sets[1].m_leaves, 2) << "the idle ones went to the still tree";
  EXPECT_FALSE(broadphase.Park(idle)) << "a proxy in the still tree is the library's to move";

  // Moved onto the other box: staged again and paired with it.
  broadphase.setAabb(parked, btVector3(20.5f, 0, 0), btVector3(21.5f, 1, 1), nullptr);
  EXPECT_TRUE(Has(Staged(broadphase), parked));
  EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);

  // Parked again and destroyed: the lists still hold every other staged proxy and no other.
  ASSERT_TRUE(broadphase.Park(parked));
  broadphase.destroyProxy(parked, nullptr);
  EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
  const auto staged = Staged(broadphase);
  EXPECT_TRUE(Has(staged, idle));
  EXPECT_TRUE(Has(staged, other));
  EXPECT_EQ(staged.size(), 2u);
  broadphase.destroyProxy(idle, nullptr);
  broadphase.destroyProxy(other, nullptr);
  EXPECT_TRUE(Staged(broadphase).empty());
}

// A proxy set aside goes to the tree of still proxies with the leaf it had, so it pairs as before;
// that tree is not re-balanced by the steps that follow; told of a box, the proxy comes back to
// the moving tree and the current stage; and it can go from either tree.
TEST(WorldBroadphase, ASetAsideProxyKeepsItsLeafSitsOutTheStepsAndComesBackWhenItMoves) {
  WorldBroadphase broadphase;
  btBroadphaseProxy* aside = Box(broadphase, 0);
  btBroadphaseProxy* mover = Box(broadphase, 10);
  auto* proxy = static_cast<btDbvtProxy*>(aside);
  const btDbvtVolume leaf = proxy->leaf->volume;
  ASSERT_TRUE(broadphase.Park(aside));
  ASSERT_TRUE(broadphase.SetAside(aside)) << "a parked proxy is set aside too";
  EXPECT_TRUE(broadphase.SetAside(aside)) << "setting aside twice is setting aside once";
  EXPECT_TRUE(WorldBroadphase::IsSetAside(aside));
  EXPECT_FALSE(WorldBroadphase::IsSetAside(mover));
  EXPECT_EQ(broadphase.m_sets[0].m_leaves, 1);
  EXPECT_EQ(broadphase.m_sets[1].m_leaves, 1);
  EXPECT_EQ(broadphase.m_sets[1].m_root, proxy->leaf);
  EXPECT_TRUE(proxy->leaf->volume.Mins() == leaf.Mins() &&
              proxy->leaf->volume.Maxs() == leaf.Maxs());
  EXPECT_EQ(broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT], aside)
      << "listed with the still tree's proxies, as the library lists them";
  for (int step = 0; step < 4; ++step) broadphase.calculateOverlappingPairs(nullptr);
  EXPECT_EQ(broadphase.m_fixedleft, 0) << "the still tree is not re-balanced";

  // The mover comes onto it: the pair is found in the still tree.
  broadphase.setAabb(mover, btVector3(0.5f, 0, 0), btVector3(1.5f, 1, 1), nullptr);
  EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);

  // Told of a box inside its leaf: back in the moving tree, on the current stage, still paired.
  broadphase.setAabb(aside, btVector3(0, 0.01f, 0), btVector3(1, 1.01f, 1), nullptr);
  EXPECT_FALSE(WorldBroadphase::IsSetAside(aside));
  EXPECT_EQ(broadphase.m_sets[0].m_leaves, 2);
  EXPECT_EQ(broadphase.m_sets[1].m_leaves, 0);
  EXPECT_EQ(proxy->stage, broadphase.m_stageCurrent);
  EXPECT_TRUE(Has(Staged(broadphase), aside));
  EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);

  // Set aside again and destroyed: out of the still tree, its pair gone, the lists whole.
  ASSERT_TRUE(broadphase.SetAside(aside));
  broadphase.destroyProxy(aside, nullptr);
  EXPECT_EQ(broadphase.m_sets[1].m_leaves, 0);
  EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
  const auto staged = Staged(broadphase);
  EXPECT_EQ(staged.size(), 1u);
  EXPECT_TRUE(Has(staged, mover));
  broadphase.destroyProxy(mover, nullptr);
  EXPECT_TRUE(Staged(broadphase).empty());
}

}  // namespace
