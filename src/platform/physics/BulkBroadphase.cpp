#include "platform/physics/BulkBroadphase.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAlignedAllocator.h>

namespace platform {

// The overlaps of one held-back proxy with the proxies of a tree.
struct BulkBroadphase::PairsWith : btDbvt::ICollide {
  PairsWith(btDbvtProxy& p, std::vector<Found>& out) : proxy(p), found(out) {}
  void Process(const btDbvtNode* leaf) override {
    found.push_back(InOrder(static_cast<btDbvtProxy*>(leaf->data), &proxy));
  }
  btDbvtProxy& proxy;
  std::vector<Found>& found;
};

// The overlaps of the leaves of one subtree with each other, each pair once.
struct BulkBroadphase::AmongThemselves : btDbvt::ICollide {
  explicit AmongThemselves(std::vector<Found>& out) : found(out) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    found.push_back(
        InOrder(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data)));
  }
  std::vector<Found>& found;
};

void BulkBroadphase::EndBulk() {
  bulk_ = false;
  if (held_.empty()) return;
  btDbvtNode* const moving = m_sets[0].m_root;
  btDbvtNode* const still = m_sets[1].m_root;
  const Built built = FileBalanced();
  // Each held-back proxy's overlaps with those that came before it: the proxies already in the
  // trees asked for one by one, the held-back ones among themselves in walks of their subtrees
  // (the moving ones against themselves and the still ones; two bodies that do not move never
  // pair, their filter groups leave each other out); then added in the order the bodies came,
  // each meeting the older ones in the order they came.
  found_.clear();
  for (const Held& held : held_) {
    PairsWith collector(*held.proxy, found_);
    if (moving) m_sets[0].collideTV(moving, held.proxy->leaf->volume, collector);
    if (still) m_sets[1].collideTV(still, held.proxy->leaf->volume, collector);
  }
  AmongThemselves among(found_);
  if (built.moving) {
    m_sets[0].collideTT(built.moving, built.moving, among);
    if (built.still) m_sets[0].collideTT(built.still, built.moving, among);
  }
  std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
    return x.newer->m_uniqueId != y.newer->m_uniqueId ? x.newer->m_uniqueId < y.newer->m_uniqueId
                                                      : x.older->m_uniqueId < y.older->m_uniqueId;
  });
  for (const Found& pair : found_) {
    m_paircache->addOverlappingPair(pair.older, pair.newer);
    ++m_newpairs;
  }
  held_.clear();
}

btBroadphaseProxy* BulkBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int shapeType, void* userPtr, int group, int mask,
                                               btDispatcher* dispatcher) {
  if (!bulk_)
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                         dispatcher);
  // As the library makes it, but not yet in the tree, and a body that does not move with the
  // box its first step gives it: see LeafVolume.
  btVector3 low = aabbMin, high = aabbMax;
  if (Still(userPtr)) {
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                           gContactBreakingThreshold);
    low -= margin;
    high += margin;
  }
  auto* proxy =
      new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(low, high, userPtr, group, mask);
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = nullptr;
  JoinStage(proxy, Still(userPtr) ? STAGECOUNT : m_stageCurrent);
  held_.push_back({proxy, LeafVolume(*proxy)});
  return proxy;
}

void BulkBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (proxy->leaf) {
    WorldBroadphase::destroyProxy(absproxy, dispatcher);
    return;
  }
  // Held back: in no tree and in no pair yet.
  std::erase_if(held_, [proxy](const Held& held) { return held.proxy == proxy; });
  Unlink(proxy);
  btAlignedFree(proxy);
}

// Files the held-back proxies as two subtrees, the moving ones' joined to the tree of moving
// proxies and the still ones' to the tree of still proxies (see WorldBroadphase). The leaves go
// in the order of their centres along a curve that keeps near ones near (each centre's place
// in a 1024-cell grid over them all, its three cell numbers' bits interleaved), sorted by that
// key and then by arrival, and every span of that order is split at its middle: a balanced
// tree made in one pass, each node once, where filing proxy by proxy walks the tree from its
// root for every one. Returns the subtrees.
BulkBroadphase::Built BulkBroadphase::FileBalanced() {
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 high = -low;
  for (const Held& held : held_) {
    const btVector3 centre = held.volume.Center();
    low.setMin(centre);
    high.setMax(centre);
  }
  const btVector3 span = high - low;
  order_.clear();
  for (std::uint32_t i = 0; i < held_.size(); ++i) {
    const btVector3 centre = held_[i].volume.Center();
    std::uint32_t key = 0;
    for (int axis = 0; axis < 3; ++axis) {
      btScalar at = span[axis] > 0 ? (centre[axis] - low[axis]) / span[axis] : 0;
      // A lost position goes first, rather than to an undefined cell.
      if (!(at > 0)) at = 0;
      key |= Spread(static_cast<std::uint32_t>(std::min(at, btScalar(1)) * 1023)) << axis;
    }
    order_.push_back({key, i});
  }
  SortByKey();
  // The moving ones first, each part in curve order.
  sorted_.clear();
  for (const Keyed& k : order_)
    if (!IsSetAside(held_[k.held].proxy)) sorted_.push_back(k);
  const std::size_t movingCount = sorted_.size();
  for (const Keyed& k : order_)
    if (IsSetAside(held_[k.held].proxy)) sorted_.push_back(k);
  order_.swap(sorted_);
  Built built;
  if (movingCount > 0) built.moving = Graft(m_sets[0], Build(0, movingCount), movingCount);
  if (movingCount < order_.size())
    built.still = Graft(m_sets[1], Build(movingCount, order_.size()), order_.size() - movingCount);
  return built;
}

btDbvtNode* BulkBroadphase::Graft(btDbvt& tree, btDbvtNode* built, std::size_t leaves) {
  if (!tree.m_root) {
    tree.m_root = built;
  } else {
    btDbvtNode* root = NewNode(nullptr);
    Join(*root, tree.m_root, built);
    tree.m_root = root;
  }
  tree.m_leaves += static_cast<int>(leaves);
  return built;
}

std::uint32_t BulkBroadphase::Spread(std::uint32_t cell) {
  cell &= 0x3ff;
  cell = (cell | (cell << 16)) & 0x030000ff;
  cell = (cell | (cell << 8)) & 0x0300f00f;
  cell = (cell | (cell << 4)) & 0x030c30c3;
  cell = (cell | (cell << 2)) & 0x09249249;
  return cell;
}

// A stable sort by key, ten bits at a time: equal keys keep the order the bodies came.
void BulkBroadphase::SortByKey() {
  constexpr int kBits = 10;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  sorted_.resize(order_.size());
  for (int shift = 0; shift < 30; shift += kBits) {
    std::size_t starts[kBuckets] = {};
    for (const Keyed& k : order_) ++starts[(k.key >> shift) & (kBuckets - 1)];
    std::size_t next = 0;
    for (std::size_t& start : starts) next += std::exchange(start, next);
    for (const Keyed& k : order_) sorted_[starts[(k.key >> shift) & (kBuckets - 1)]++] = k;
    order_.swap(sorted_);
  }
}

// The subtree of order_[begin, end), which is not empty.
btDbvtNode* BulkBroadphase::Build(std::size_t begin, std::size_t end) {
  if (end - begin == 1) {
    const Held& held = held_[order_[begin].held];
    btDbvtNode* leaf = NewNode(held.proxy);
    leaf->volume = held.volume;
    held.proxy->leaf = leaf;
    return leaf;
  }
  const std::size_t middle = begin + (end - begin) / 2;
  btDbvtNode* node = NewNode(nullptr);
  Join(*node, Build(begin, middle), Build(middle, end));
  return node;
}

// A static or kinematic body's first step gives its proxy the box with the world's contact
// margin (as it was made) and, that box not fitting the leaf, moves the leaf to one larger by
// the tree's margin and looks for the proxy's pairs again. Filed in such a leaf at once, the
// proxy stays where it is in that step, as it would in every later one.
btDbvtVolume BulkBroadphase::LeafVolume(const btDbvtProxy& proxy) {
  btDbvtVolume volume = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
  if (Still(proxy.m_clientObject)) volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
  return volume;
}

bool BulkBroadphase::Still(const void* client) {
  return static_cast<const btCollisionObject*>(client)->isStaticOrKinematicObject();
}

// A node as the tree makes one, so that the tree can unlink and free it as its own.
btDbvtNode* BulkBroadphase::NewNode(void* data) {
  auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = nullptr;
  node->data = data;
  node->childs[1] = nullptr;
  return node;
}

void BulkBroadphase::Join(btDbvtNode& parent, btDbvtNode* left, btDbvtNode* right) {
  parent.childs[0] = left;
  parent.childs[1] = right;
  left->parent = right->parent = &parent;
  Merge(left->volume, right->volume, parent.volume);
}

}  // namespace platform
