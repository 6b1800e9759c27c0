#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include "platform/base/BlockPool.h"

#include "platform/base/Boundary.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

// A contact point closer than this counts as touching; Bullet keeps points a little apart too.
constexpr btScalar kTouchDistance = 0.001f;
constexpr float kMinMass = 1e-4f;

btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

enum class Mode { Static, Kinematic, Dynamic };

// The physics library's tree broadphase files each new body on its own: it walks the tree down
// to the nearest leaf and asks the tree for the body's overlaps. Bodies arriving in a row along
// a line, as a level's objects do, grow the tree into long chains, so a scene of many bodies
// entering at once costs far more than in proportion. Between BeginBulk and EndBulk new bodies
// are held back and then filed together as one balanced subtree; then each meets the bodies that
// came before it that it overlaps, in the order they came, as one by one it would meet them.
class BulkBroadphase : public btDbvtBroadphase {
 public:
  void BeginBulk() { bulk_ = true; }
  // Whether new proxies are held back to be filed together.
  bool Holding() const { return bulk_; }

  void EndBulk() {
    bulk_ = false;
    if (held_.empty()) return;
    btDbvtNode* const moving = m_sets[0].m_root;
    btDbvtNode* const still = m_sets[1].m_root;
    btDbvtNode* const built = FileBalanced();
    // Each held-back proxy's overlaps with those that came before it: the proxies already in the
    // trees asked for one by one, the held-back ones among themselves in one walk of their
    // subtree against itself; then added in the order the bodies came, each meeting the older
    // ones in the order they came.
    found_.clear();
    for (const Held& held : held_) {
      PairsWith collector(*held.proxy, found_);
      if (moving) m_sets[0].collideTV(moving, held.proxy->leaf->volume, collector);
      if (still) m_sets[1].collideTV(still, held.proxy->leaf->volume, collector);
    }
    AmongThemselves among(found_);
    m_sets[0].collideTT(built, built, among);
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

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask,
                                 btDispatcher* dispatcher) override {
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
    JoinCurrentStage(proxy);
    held_.push_back({proxy, LeafVolume(*proxy)});
    return proxy;
  }

  // What setAabb does with the box a proxy already has, while the proxy is among the moving ones:
  // the box fits the tree's leaf, so nothing in the tree moves and no pair is sought, but the
  // proxy joins the current stage (which decides when an idle proxy is moved to the tree of still
  // ones) and counts as updated. False, with nothing done, for a proxy in that other tree, where
  // setAabb would move it.
  bool Restage(btBroadphaseProxy* absproxy) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage == STAGECOUNT || !proxy->leaf) return false;
    ++m_updates_call;
    Unlink(proxy);
    JoinCurrentStage(proxy);
    return true;
  }

  void destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) override {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->leaf) {
      btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
      return;
    }
    // Held back: in no tree and in no pair yet.
    std::erase_if(held_, [proxy](const Held& held) { return held.proxy == proxy; });
    Unlink(proxy);
    btAlignedFree(proxy);
  }

 private:
  // At the head of the current stage's list, as the library files a proxy it makes or updates.
  void JoinCurrentStage(btDbvtProxy* proxy) {
    proxy->stage = m_stageCurrent;
    proxy->links[0] = nullptr;
    proxy->links[1] = m_stageRoots[m_stageCurrent];
    if (m_stageRoots[m_stageCurrent]) m_stageRoots[m_stageCurrent]->links[0] = proxy;
    m_stageRoots[m_stageCurrent] = proxy;
  }

  // Out of its stage's list.
  void Unlink(btDbvtProxy* proxy) {
    if (proxy->links[0])
      proxy->links[0]->links[1] = proxy->links[1];
    else
      m_stageRoots[proxy->stage] = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  }

  // A pair of overlapping proxies, the one that came later second.
  struct Found {
    btDbvtProxy* older;
    btDbvtProxy* newer;
  };
  static Found InOrder(btDbvtProxy* a, btDbvtProxy* b) {
    return a->m_uniqueId < b->m_uniqueId ? Found{a, b} : Found{b, a};
  }

  // The overlaps of one held-back proxy with the proxies of a tree.
  struct PairsWith : btDbvt::ICollide {
    PairsWith(btDbvtProxy& p, std::vector<Found>& out) : proxy(p), found(out) {}
    void Process(const btDbvtNode* leaf) override {
      found.push_back(InOrder(static_cast<btDbvtProxy*>(leaf->data), &proxy));
    }
    btDbvtProxy& proxy;
    std::vector<Found>& found;
  };

  // The overlaps of the leaves of one subtree with each other, each pair once.
  struct AmongThemselves : btDbvt::ICollide {
    explicit AmongThemselves(std::vector<Found>& out) : found(out) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
      found.push_back(
          InOrder(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data)));
    }
    std::vector<Found>& found;
  };

  // Files the held-back proxies as one subtree and joins it to the tree of moving proxies. The
  // leaves go in the order of their centres along a curve that keeps near ones near (each
  // centre's place in a 1024-cell grid over them all, its three cell numbers' bits
  // interleaved), sorted by that key and then by arrival, and every span of that order is split
  // at its middle: a balanced tree made in one pass, each node once, where filing proxy by
  // proxy walks the tree from its root for every one. Returns the subtree.
  btDbvtNode* FileBalanced() {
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
    btDbvt& tree = m_sets[0];
    btDbvtNode* built = Build(0, order_.size());
    if (!tree.m_root) {
      tree.m_root = built;
    } else {
      btDbvtNode* root = NewNode(nullptr);
      Join(*root, tree.m_root, built);
      tree.m_root = root;
    }
    tree.m_leaves += static_cast<int>(order_.size());
    return built;
  }

  // The ten low bits of a cell number, two zero bits after each.
  static std::uint32_t Spread(std::uint32_t cell) {
    cell &= 0x3ff;
    cell = (cell | (cell << 16)) & 0x030000ff;
    cell = (cell | (cell << 8)) & 0x0300f00f;
    cell = (cell | (cell << 4)) & 0x030c30c3;
    cell = (cell | (cell << 2)) & 0x09249249;
    return cell;
  }

  // A stable sort by key, ten bits at a time: equal keys keep the order the bodies came.
  void SortByKey() {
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
  btDbvtNode* Build(std::size_t begin, std::size_t end) {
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
  static btDbvtVolume LeafVolume(const btDbvtProxy& proxy) {
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    if (Still(proxy.m_clientObject))
      volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    return volume;
  }

  static bool Still(const void* client) {
    return static_cast<const btCollisionObject*>(client)->isStaticOrKinematicObject();
  }

  // A node as the tree makes one, so that the tree can unlink and free it as its own.
  static btDbvtNode* NewNode(void* data) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = nullptr;
    node->data = data;
    node->childs[1] = nullptr;
    return node;
  }

  static void Join(btDbvtNode& parent, btDbvtNode* left, btDbvtNode* right) {
    parent.childs[0] = left;
    parent.childs[1] = right;
    left->parent = right->parent = &parent;
    Merge(left->volume, right->volume, parent.volume);
  }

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

// At least this many bodies entering the world in one go are filed in bulk; fewer cost little
// one by one.
constexpr std::size_t kBulkEntries = 256;

// A body's user index in the library: whether the broadphase's box of a static or kinematic body
// was worked out from the pose it has (kept) or it was moved or shaped since (stale).
constexpr int kBoxStale = 0, kBoxKept = 1;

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

  // As the library's, which works out every body's box each time it is called (each step and
  // each ray), but a body that has not moved since its box was last worked out keeps that box:
  // the broadphase is told of it as the library would tell it of the same box again.
  void updateAabbs() override;
};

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

}  // namespace

// One body: an object's rigid body (if any) with the box colliders of the same object.
struct PhysicsRecord {
  std::uint64_t id = 0;
  Handle<SceneObject> object;
  const SceneObject* key = nullptr;  // the object, as the world's index knows it
  std::size_t slot = 0;              // where it stands in the world's list
  Handle<RigidBody> body;
  std::vector<Handle<BoxCollider>> colliders;

  // The shape as built, and which collider each child box stands for.
  std::vector<float> shapeKey;
  std::vector<Handle<BoxCollider>> shapeColliders;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> bt;

  bool inWorld = false;
  Mode mode = Mode::Static;
  // For a static or kinematic body: the transform's stamp when its pose was last given to the
  // library.
  std::uint32_t poseStamp = 0;
  bool poseKnown = false;
  float appliedMass = -1;
  // The pose a dynamic body last wrote; a different transform means code moved it.
  bool written = false;
  Vector3 writtenPosition;
  Quaternion writtenRotation;

  bool Empty() const { return !body.IsSet() && colliders.empty(); }
};

void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    // A dynamic body moves in every step; a body the library has stopped simulating takes the
    // library's own path.
    const bool still = object->isStaticOrKinematicObject();
    const bool kept = still && object->getUserIndex() == kBoxKept &&
                      object->getActivationState() != DISABLE_SIMULATION;
    if (kept &&
        static_cast<BulkBroadphase*>(getBroadphase())->Restage(object->getBroadphaseHandle()))
      continue;
    updateSingleAabb(object);
    if (still) object->setUserIndex(kBoxKept);
  }
}

// One box a ray may hit: `order` is when the broadphase met it, `bound` the least fraction the
// library's test of it can give.
struct RayCandidate {
  const btCollisionObject* object;
  const PhysicsRecord* record;
  int child;
  int order;
  btScalar bound;
};

namespace {
// The library's objects alive now, in any thread: the allocator may only change while there are
// none.
std::atomic<long> liveLibraryObjects{0};
struct CountedLive {
  CountedLive() { ++liveLibraryObjects; }
  ~CountedLive() { --liveLibraryObjects; }
  CountedLive(const CountedLive&) = delete;
  CountedLive& operator=(const CountedLive&) = delete;
};
}  // namespace

struct PhysicsConfiguration::Impl {
  CountedLive counted;
  btDefaultCollisionConfiguration config;
};

PhysicsConfiguration::PhysicsConfiguration() : impl_(std::make_unique<Impl>()) {}
PhysicsConfiguration::~PhysicsConfiguration() = default;

struct PhysicsWorld::Impl {
  explicit Impl(btCollisionConfiguration& configuration) : config(configuration) { Prepare(); }

  CountedLive counted;
  btCollisionConfiguration& config;
  btCollisionDispatcher dispatcher{&config};
  BulkBroadphase broadphase;
  SolverWithRoom solver;
  SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

  // In the order they came, which is the order they are brought in line and enter the world;
  // a dropped record leaves a gap closed before the next step or query.
  std::vector<std::unique_ptr<PhysicsRecord>> records;
  std::unordered_map<const SceneObject*, PhysicsRecord*> byObject;
  std::size_t liveRecords = 0;
  // Dynamic bodies in the world after the last SyncAllIn.
  std::size_t dynamicBodies = 0;
  bool gaps = false;
  std::uint64_t nextId = 1;
  // Pairs of record ids touching after the last step, in order. An id is never given twice, so
  // a pair of a dropped record matches nothing and goes with the next step.
  using IdPair = std::pair<std::uint64_t, std::uint64_t>;
  std::vector<IdPair> touching;

  // Reused from step to step, so that a step allocates nothing once the world has settled.
  std::vector<float> keyScratch;
  std::vector<Handle<BoxCollider>> liveScratch;
  struct Touch {
    IdPair ids;
    const PhysicsRecord* a;
    const PhysicsRecord* b;
    int childA;
    int childB;
    int manifold;
  };
  std::vector<Touch> touches;
  std::vector<IdPair> touchingNow;
  std::vector<RayCandidate> rayCandidates;

  // Whether an object's body is in the world: while the object is active and not destroyed.
  static bool TakesPart(const SceneObject* object) {
    return object && object->IsActiveInHierarchy() && !object->IsDestroyed();
  }

  void Prepare() {
    world.setGravity(btVector3(0, 0, 0));
    // Room for a level's contacts, as the solver has (see SolverWithRoom).
    touching.reserve(SolverWithRoom::kBodies);
    touches.reserve(SolverWithRoom::kBodies);
    touchingNow.reserve(SolverWithRoom::kBodies);
    freshContacts.reserve(SolverWithRoom::kBodies);
    // The first ray a level casts may come long after it has settled (on a tap).
    rayCandidates.reserve(SolverWithRoom::kBodies);
  }
  ~Impl() {
    for (auto& r : records)
      if (r && r->inWorld) world.removeRigidBody(r->bt.get());
  }

  PhysicsRecord& RecordFor(SceneObject& object) {
    if (PhysicsRecord* found = Find(object)) return *found;
    auto r = std::make_unique<PhysicsRecord>();
    r->id = nextId++;
    r->object = Handle<SceneObject>(&object);
    r->key = &object;
    r->slot = records.size();
    PhysicsRecord& added = *r;
    records.push_back(std::move(r));
    byObject[&object] = &added;
    ++liveRecords;
    return added;
  }

  PhysicsRecord* Find(SceneObject& object) {
    const auto it = byObject.find(&object);
    return it == byObject.end() ? nullptr : it->second;
  }

  void Drop(PhysicsRecord& record) {
    if (record.inWorld) world.removeRigidBody(record.bt.get());
    record.inWorld = false;
    byObject.erase(record.key);
    records[record.slot].reset();
    --liveRecords;
    gaps = true;
  }

  void CloseGaps() {
    if (!gaps) return;
    std::erase(records, nullptr);
    for (std::size_t i = 0; i < records.size(); ++i) records[i]->slot = i;
    gaps = false;
  }

  void DropIfEmpty(PhysicsRecord& record) {
    if (record.Empty()) Drop(record);
  }

  // The shape's key walked value by value: the scale, then each enabled collider's centre and
  // size, `collider` told of each such collider before its values. Stops, with false, at the
  // first value `value` refuses.
  template <class OnCollider, class OnValue>
  static bool WalkShapeKey(const PhysicsRecord& r, OnCollider&& collider, OnValue&& value) {
    const Vector3 scale = r.object->GetTransform().LossyScale();
    if (!value(scale.x) || !value(scale.y) || !value(scale.z)) return false;
    for (const auto& c : r.colliders) {
      const BoxCollider* live = c.Get();
      if (!live || !live->IsEnabled()) continue;
      collider(c);
      const Vector3 center = live->Center();
      const Vector3 size = live->Size();
      for (const float v : {center.x, center.y, center.z, size.x, size.y, size.z})
        if (!value(v)) return false;
    }
    return true;
  }

  // The shape's key (scale, then each enabled collider's centre and size) and those colliders,
  // into the given lists.
  static void ShapeKeyOf(const PhysicsRecord& r, std::vector<float>& key,
                         std::vector<Handle<BoxCollider>>& live) {
    key.clear();
    live.clear();
    WalkShapeKey(
        r, [&](const Handle<BoxCollider>& c) { live.push_back(c); },
        [&](float v) {
          key.push_back(v);
          return true;
        });
  }

  // Whether the shape built last still is the shape: the key ShapeKeyOf would give, compared
  // in place.
  static bool ShapeKeyMatches(const PhysicsRecord& r) {
    const std::vector<float>& key = r.shapeKey;
    std::size_t at = 0;
    const bool same = WalkShapeKey(
        r, [](const Handle<BoxCollider>&) {},
        [&](float v) { return at < key.size() && key[at++] == v; });
    return same && at == key.size();
  }

  static btVector3 HalfExtentsOf(const BoxCollider& c, Vector3 absScale) {
    const Vector3 half = Vector3::Scale(c.Size(), absScale) * 0.5f;
    return {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  }

  static btTransform LocalPoseOf(const BoxCollider& c, Vector3 scale) {
    btTransform local;
    local.setIdentity();
    local.setOrigin(ToBt(Vector3::Scale(c.Center(), scale)));
    return local;
  }

  static void BuildShape(PhysicsRecord& r, const std::vector<Handle<BoxCollider>>& live) {
    const Vector3 scale = r.object->GetTransform().LossyScale();
    const Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    if (r.compound && !live.empty() && r.boxes.size() == live.size()) {
      // As many boxes as before (a collider resized, as the press's ball is every frame): the
      // same shapes take the new sizes, as a fresh build would have them, without allocating.
      btCompoundShapeChild* children = r.compound->getChildList();
      for (std::size_t i = 0; i < live.size(); ++i) {
        *r.boxes[i] = btBoxShape(HalfExtentsOf(*live[i], absScale));
        r.compound->updateChildTransform(static_cast<int>(i), LocalPoseOf(*live[i], scale), false);
        children[i].m_childMargin = r.boxes[i]->getMargin();
      }
      r.compound->recalculateLocalAabb();
      r.shapeColliders = live;
      return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(live.size()));
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    for (const auto& c : live) {
      auto box = std::make_unique<btBoxShape>(HalfExtentsOf(*c, absScale));
      compound->addChildShape(LocalPoseOf(*c, scale), box.get());
      boxes.push_back(std::move(box));
    }
    r.shapeColliders = live;
    r.boxes = std::move(boxes);
    r.compound = std::move(compound);
  }

  btCollisionShape* ShapeOf(PhysicsRecord& r) {
    if (r.boxes.empty()) return &r.empty;
    return r.compound.get();
  }

  // Brings a record's Bullet body in line with its components and transform.
  void SyncIn(PhysicsRecord& r) {
    SceneObject* object = r.object.Get();
    const bool active = TakesPart(object);
    if (!active) {
      if (r.inWorld) world.removeRigidBody(r.bt.get());
      r.inWorld = false;
      return;
    }
    RigidBody* body = r.body.Get();
    const Mode mode =
        !body ? Mode::Static : (body->IsKinematic() ? Mode::Kinematic : Mode::Dynamic);
    const float mass = mode == Mode::Dynamic ? std::max(body->Mass(), kMinMass) : 0.0f;

    const bool shapeChanged = !r.bt || !ShapeKeyMatches(r);
    if (shapeChanged) ShapeKeyOf(r, keyScratch, liveScratch);
    const bool reconfigure = shapeChanged || !r.inWorld || mode != r.mode || mass != r.appliedMass;
    if (!reconfigure) {
      FollowTransform(r, mode);
      return;
    }

    if (r.inWorld) world.removeRigidBody(r.bt.get());
    r.inWorld = false;
    if (shapeChanged) {
      BuildShape(r, liveScratch);
      r.shapeKey = keyScratch;
    }
    btVector3 inertia(0, 0, 0);
    if (mode == Mode::Dynamic && !r.boxes.empty()) ShapeOf(r)->calculateLocalInertia(mass, inertia);
    if (!r.bt) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, ShapeOf(r), inertia);
      r.bt = std::make_unique<btRigidBody>(info);
      r.bt->setUserPointer(&r);
    } else {
      r.bt->setCollisionShape(ShapeOf(r));
      r.bt->setMassProps(mass, inertia);
      r.bt->updateInertiaTensor();
    }
    int flags = r.bt->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (mode == Mode::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (mode == Mode::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    r.bt->setCollisionFlags(flags);
    r.bt->setFlags(r.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.bt->setActivationState(DISABLE_DEACTIVATION);
    const bool becameDynamic = mode == Mode::Dynamic && r.mode != Mode::Dynamic;
    r.mode = mode;
    r.appliedMass = mass;
    // A body that changed kind starts from where its transform is, without a jump in speed. The
    // pose is set first, so the broadphase files it where it is, not at the origin among all the
    // others.
    const btTransform pose = PoseOf(object->GetTransform());
    r.bt->setWorldTransform(pose);
    r.bt->setInterpolationWorldTransform(pose);
    r.poseStamp = object->GetTransform().WorldStamp();
    r.poseKnown = true;
    // Filed in bulk, a body that does not move gets the box its first step would give it (see
    // BulkBroadphase).
    r.bt->setUserIndex(mode != Mode::Dynamic && broadphase.Holding() ? kBoxKept : kBoxStale);
    world.addRigidBody(r.bt.get());
    r.inWorld = true;
    if (mode != Mode::Dynamic) {
      r.bt->setLinearVelocity(btVector3(0, 0, 0));
      r.bt->setAngularVelocity(btVector3(0, 0, 0));
      r.written = false;
    } else {
      if (becameDynamic) r.written = false;
      RememberWritten(r);
      PushMotion(r, *body);
    }
  }

  void FollowTransform(PhysicsRecord& r, Mode mode) {
    const Transform& t = r.object->GetTransform();
    if (mode != Mode::Dynamic) {
      // Only this code moves a body that is not dynamic, so an unmoved transform means an
      // unchanged pose.
      if (r.poseKnown && r.poseStamp == t.WorldStamp()) return;
      r.bt->setWorldTransform(PoseOf(t));
      r.poseStamp = t.WorldStamp();
      r.poseKnown = true;
      r.bt->setUserIndex(kBoxStale);
      return;
    }
    if (!r.written || t.Position() != r.writtenPosition || t.Rotation() != r.writtenRotation) {
      // Code moved a dynamic body: it goes there at once.
      const btTransform pose = PoseOf(t);
      r.bt->setWorldTransform(pose);
      r.bt->setInterpolationWorldTransform(pose);
      RememberWritten(r);
    }
    PushMotion(r, *r.body);
  }

  static void RememberWritten(PhysicsRecord& r) {
    const Transform& t = r.object->GetTransform();
    r.written = true;
    r.writtenPosition = t.Position();
    r.writtenRotation = t.Rotation();
  }

  void PushMotion(PhysicsRecord& r, const RigidBody& body) {
    r.bt->setLinearVelocity(ToBt(body.Velocity()));
    r.bt->setAngularVelocity(ToBt(body.AngularVelocity()));
    r.bt->setGravity(body.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  }

  void SyncAllIn() {
    CloseGaps();
    // Counted only in a world large enough for bulk filing, so a frame of a small one pays nothing.
    std::size_t entering = 0;
    if (records.size() >= kBulkEntries)
      for (const auto& r : records) entering += r->inWorld ? 0 : 1;
    struct Bulk {
      BulkBroadphase* broadphase;
      ~Bulk() {
        if (broadphase) broadphase->EndBulk();
      }
    } bulk{entering >= kBulkEntries ? &broadphase : nullptr};
    if (bulk.broadphase) broadphase.BeginBulk();
    // A record dropped meanwhile (no component call can drop one here) would leave a gap.
    dynamicBodies = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i]) continue;
      SyncIn(*records[i]);
      if (records[i]->inWorld && records[i]->mode == Mode::Dynamic) ++dynamicBodies;
    }
  }

  void WriteBack() {
    for (auto& rp : records) {
      if (!rp) continue;
      PhysicsRecord& r = *rp;
      if (!r.inWorld || r.mode != Mode::Dynamic) continue;
      RigidBody* body = r.body.Get();
      SceneObject* object = r.object.Get();
      if (!body || !object) continue;
      const btTransform& pose = r.bt->getWorldTransform();
      Transform& t = object->GetTransform();
      t.SetPosition(FromBt(pose.getOrigin()));
      t.SetRotation(FromBt(pose.getRotation()));
      RememberWritten(r);
      body->SetVelocity(FromBt(r.bt->getLinearVelocity()));
      body->SetAngularVelocity(FromBt(r.bt->getAngularVelocity()));
    }
  }

  struct NewContact {
    Handle<SceneObject> objectA, objectB;
    Handle<BoxCollider> colliderA, colliderB;
  };
  std::vector<NewContact> freshContacts;

  static Handle<BoxCollider> ColliderAt(const PhysicsRecord& r, int child) {
    if (child >= 0 && child < static_cast<int>(r.shapeColliders.size()))
      return r.shapeColliders[static_cast<std::size_t>(child)];
    return r.shapeColliders.empty() ? Handle<BoxCollider>() : r.shapeColliders.front();
  }

  // The contacts this step made that the last one did not have, one per pair of bodies (the
  // first point found), in the order of the pairs' ids; into `fresh`.
  void CollectNewContacts(std::vector<NewContact>& fresh) {
    fresh.clear();
    touches.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btManifoldPoint* point = nullptr;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        if (m->getContactPoint(j).getDistance() <= kTouchDistance) {
          point = &m->getContactPoint(j);
          break;
        }
      }
      if (!point) continue;
      auto* a = static_cast<const PhysicsRecord*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<const PhysicsRecord*>(m->getBody1()->getUserPointer());
      if (!a || !b || a == b) continue;
      Touch touch{{a->id, b->id}, a, b, point->m_index0, point->m_index1, i};
      if (a->id > b->id) touch = Touch{{b->id, a->id}, b, a, point->m_index1, point->m_index0, i};
      touches.push_back(touch);
    }
    // The first manifold of a pair speaks for it.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
      return x.ids != y.ids ? x.ids < y.ids : x.manifold < y.manifold;
    });
    touchingNow.clear();
    for (const Touch& touch : touches) {
      if (!touchingNow.empty() && touchingNow.back() == touch.ids) continue;
      touchingNow.push_back(touch.ids);
      if (std::binary_search(touching.begin(), touching.end(), touch.ids)) continue;
      fresh.push_back({touch.a->object, touch.b->object, ColliderAt(*touch.a, touch.childA),
                       ColliderAt(*touch.b, touch.childB)});
    }
    touching.swap(touchingNow);
  }

  Vector3 gravity{0, -9.81f, 0};
};

namespace {

// The library's ray test reports a box once the ray comes within 0.01 of it, not where it
// enters; a box the ray passes farther off than this is one it cannot report.
constexpr btScalar kRayReach = 0.05f;

// Where a line from `start`, `along` per unit of its parameter, enters the box of the given
// half extents about the origin, as a parameter from 0 (it starts inside) to `limit`; nothing
// when it misses the box within that.
template <class Scalar>
std::optional<Scalar> EntryAlong(const Scalar (&start)[3], const Scalar (&along)[3],
                                 const Scalar (&extent)[3], Scalar limit) {
  Scalar enter = 0;
  Scalar leave = limit;
  for (int axis = 0; axis < 3; ++axis) {
    if (along[axis] == 0) {
      if (start[axis] < -extent[axis] || start[axis] > extent[axis]) return std::nullopt;
      continue;
    }
    Scalar near = (-extent[axis] - start[axis]) / along[axis];
    Scalar far = (extent[axis] - start[axis]) / along[axis];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

// How far along the segment from `from` to `to` (0 to 1) it first comes within `reach` of the
// box of the given half extents about the origin (0 when it starts there); nothing when it
// stays farther off.
std::optional<btScalar> FirstNear(const btVector3& from, const btVector3& to, const btVector3& half,
                                  btScalar reach) {
  const btVector3 along = to - from;
  const btScalar start[] = {from[0], from[1], from[2]};
  const btScalar step[] = {along[0], along[1], along[2]};
  const btScalar extent[] = {half[0] + reach, half[1] + reach, half[2] + reach};
  return EntryAlong(start, step, extent, btScalar(1));
}

// How far along the unit `direction` from `from` a ray enters the box of the given half extents
// about the origin, within `reach`; nothing when it misses or starts inside.
std::optional<float> EntryDistance(Vector3 from, Vector3 direction, Vector3 half, float reach) {
  const float start[] = {from.x, from.y, from.z};
  const float along[] = {direction.x, direction.y, direction.z};
  const float extent[] = {half.x, half.y, half.z};
  const auto enter = EntryAlong(start, along, extent, reach);
  if (!enter || !(*enter > 0)) return std::nullopt;
  return enter;
}

// The broadphase's walk along a ray, as the library's own ray test walks it, keeping every box
// the ray comes near. The library's test of each box is exact but costly, so Raycast only runs
// it on the boxes that can still be the nearest.
struct BoxesNearRay : btBroadphaseRayCallback {
  BoxesNearRay(const btVector3& rayFrom, const btVector3& rayTo, std::vector<RayCandidate>& out)
      : from(rayFrom), to(rayTo), candidates(out) {
    btVector3 direction = to - from;
    direction.normalize();
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] =
          direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0 ? 1 : 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* r = static_cast<const PhysicsRecord*>(object->getUserPointer());
    const SceneObject* so = r ? r->object.Get() : nullptr;
    if (!so || so->GetLayer() == Layer::IgnoreRaycast) return true;
    // A body's shape is its boxes under one compound, or empty when it has none enabled.
    if (!object->getCollisionShape()->isCompound()) return true;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    const btTransform& pose = object->getWorldTransform();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btTransform box = pose * compound->getChildTransform(i);
      const auto* shape = static_cast<const btBoxShape*>(compound->getChildShape(i));
      const auto bound = FirstNear(box.invXform(from), box.invXform(to),
                                   shape->getHalfExtentsWithMargin(), kRayReach);
      if (bound) candidates.push_back({object, r, i, order, *bound});
      ++order;
    }
    return true;
  }

  btVector3 from, to;
  std::vector<RayCandidate>& candidates;
  int order = 0;
};

// The physics library makes and drops a broadphase entry each time a body enters or leaves the
// world (a spawned part, a part that starts to fall); through the pool that costs no heap
// allocation in play. Installed before any of the library's objects exists. The library asks
// for 16-byte alignment; where the pool's blocks have it (64-bit builds), they are handed out as
// they are, which spares each block the pointer and padding the library's own aligning would add
// (a tree node takes 80 bytes of the pool instead of 96). Where they have less (the 32-bit web
// build's are aligned to 8), the library aligns them itself.
constexpr std::size_t kPhysicsAlignment = 16;
void* PhysicsAlloc(std::size_t size) {
  return BlockPool::Allocate(size);
}
void* PhysicsAllocAligned(std::size_t size, int alignment) {
  if (alignment < 1 || static_cast<std::size_t>(alignment) > BlockPool::kAlignment)
    throw std::invalid_argument(
        "the physics library asked for a block aligned to " + std::to_string(alignment) +
        " bytes; the block pool's are aligned to " + std::to_string(BlockPool::kAlignment));
  return BlockPool::Allocate(size);
}
void PhysicsFree(void* block) {
  BlockPool::Free(block);
}
}  // namespace

void UsePooledPhysicsAllocation() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (liveLibraryObjects > 0)
      throw std::logic_error(
          "the physics library's allocations go to the block pool only from the process's "
          "set-up, before any physics world or configuration exists");
    btAlignedAllocSetCustom(&PhysicsAlloc, &PhysicsFree);
    if (BlockPool::kAlignment >= kPhysicsAlignment)
      btAlignedAllocSetCustomAligned(&PhysicsAllocAligned, &PhysicsFree);
  });
}

PhysicsWorld::PhysicsWorld(PhysicsConfiguration* shared)
    : own_(shared ? nullptr : std::make_unique<PhysicsConfiguration>()),
      impl_(std::make_unique<Impl>((shared ? *shared : *own_).impl_->config)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* world = engine.FindSystem<PhysicsWorld>()) return *world;
  throw std::logic_error(
      "this engine runs no physics world (turn on EngineSettings::physics to use rigid bodies "
      "and colliders)");
}

void PhysicsWorld::Step(float deltaTime) {
  if (!(deltaTime > 0)) return;
  accumulated_ += deltaTime;
  // A hair of slack so that frames of exactly one step's length are not left a step behind.
  int steps = 0;
  while (accumulated_ >= kFixedStep * (1.0f - 1e-4f)) {
    // A frame longer than the cap loses the rest of its physics time rather than stall.
    if (steps++ == kMaxStepsPerFrame) {
      accumulated_ = 0;
      break;
    }
    accumulated_ -= kFixedStep;
    if (accumulated_ < 0) accumulated_ = 0;
    FixedStep();
  }
}

void PhysicsWorld::FixedStep() {
  // A world without a body has nothing to move or report.
  if (impl_->liveRecords == 0) return;
  impl_->gravity = gravity_;
  impl_->SyncAllIn();
  // A manifold left over (a body that just left, a predictive contact) is released by a full step.
  if (impl_->dynamicBodies > 0 || impl_->dispatcher.getNumManifolds() > 0)
    impl_->world.stepSimulation(kFixedStep, 0, kFixedStep);
  else
    impl_->world.StepStill(kFixedStep);
  impl_->WriteBack();
  // Swapped out while the calls run: a collision call may not step the world, but keep the
  // list safe if one ever does.
  std::vector<Impl::NewContact> contacts;
  contacts.swap(impl_->freshContacts);
  impl_->CollectNewContacts(contacts);
  const Handle<PhysicsWorld> alive(this);
  for (const auto& c : contacts) {
    if (!alive) return;
    SceneObject* a = c.objectA.Get();
    SceneObject* b = c.objectB.Get();
    BoxCollider* colliderA = c.colliderA.Get();
    BoxCollider* colliderB = c.colliderB.Get();
    if (a && colliderB) DeliverTo(*a, Collision{*colliderB, colliderB->Object()});
    a = c.objectA.Get();
    b = c.objectB.Get();
    colliderA = c.colliderA.Get();
    if (b && colliderA) DeliverTo(*b, Collision{*colliderA, colliderA->Object()});
  }
  if (alive) impl_->freshContacts.swap(contacts);
}

void PhysicsWorld::DeliverTo(SceneObject& to, const Collision& collision) {
  const Handle<SceneObject> target(&to);
  const Handle<BoxCollider> collider(&collision.collider);
  for (std::size_t i = 0; i < to.Components().size(); ++i) {
    if (!target || !collider) return;
    Component* c = to.Components()[i].get();
    if (!c->IsCreated() || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
    Guard([&] { c->OnCollision(collision); });
  }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance) {
  impl_->gravity = gravity_;
  impl_->SyncAllIn();
  impl_->world.updateAabbs();
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3{} || maxDistance <= 0) return std::nullopt;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);

  std::vector<RayCandidate>& candidates = impl_->rayCandidates;
  candidates.clear();
  BoxesNearRay walk(from, to, candidates);
  impl_->broadphase.rayTest(from, to, walk);
  std::sort(candidates.begin(), candidates.end(), [](const RayCandidate& x, const RayCandidate& y) {
    return x.bound != y.bound ? x.bound < y.bound : x.order < y.order;
  });
  // Nearest first; a box whose least fraction is past the best found cannot win. Between equal
  // fractions the one met first wins, as in the library's own walk.
  btTransform rayFrom = btTransform::getIdentity();
  btTransform rayTo = btTransform::getIdentity();
  rayFrom.setOrigin(from);
  rayTo.setOrigin(to);
  const RayCandidate* nearest = nullptr;
  btScalar fraction = 1;
  for (const RayCandidate& c : candidates) {
    if (nearest && c.bound > fraction) break;
    const auto* compound = static_cast<const btCompoundShape*>(c.object->getCollisionShape());
    const btTransform pose = c.object->getWorldTransform() * compound->getChildTransform(c.child);
    const btCollisionObjectWrapper box(nullptr, compound->getChildShape(c.child), c.object, pose,
                                       -1, c.child);
    btCollisionWorld::ClosestRayResultCallback one(from, to);
    btCollisionWorld::rayTestSingleInternal(rayFrom, rayTo, &box, one);
    if (!one.hasHit()) continue;
    const btScalar f = one.m_closestHitFraction;
    if (f < fraction || (f == fraction && nearest && c.order < nearest->order)) {
      nearest = &c;
      fraction = f;
    }
  }
  if (!nearest) return std::nullopt;
  const PhysicsRecord* record = nearest->record;
  RaycastHit hit;
  hit.collider = Impl::ColliderAt(*record, nearest->child);
  // A collider counts for the rigid body on its object or the nearest one above it; a box's
  // collider on a child still names the box.
  SceneObject* owner = record->object.Get();
  for (SceneObject* up = owner; up; up = up->Parent()) {
    if (up->GetComponent<RigidBody>()) {
      owner = up;
      break;
    }
  }
  hit.transform = Handle<Transform>(&owner->GetTransform());
  btVector3 point;
  point.setInterpolate3(from, to, fraction);
  hit.point = FromBt(point);
  hit.distance = fraction * maxDistance;
  return hit;
}

std::optional<float> PhysicsWorld::SurfaceBelow(Vector3 point, float maxDrop) const {
  std::optional<float> top;
  // The bodies the library would hold after bringing it up to date: those of active objects,
  // each box an enabled collider.
  for (const auto& r : impl_->records) {
    const SceneObject* object = r ? r->object.Get() : nullptr;
    if (!Impl::TakesPart(object) || object->GetLayer() == Layer::IgnoreRaycast) continue;
    const Transform& t = object->GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const Quaternion toLocal = t.Rotation().Inverse();
    const Vector3 from = toLocal * (point - t.Position());
    const Vector3 down = toLocal * Vector3{0, -1, 0};
    for (const auto& c : r->colliders) {
      const BoxCollider* collider = c.Get();
      if (!collider || !collider->IsEnabled()) continue;
      const Vector3 half = FromBt(Impl::HalfExtentsOf(*collider, absScale));
      const auto drop =
          EntryDistance(from - Vector3::Scale(collider->Center(), scale), down, half, maxDrop);
      if (drop && (!top || point.y - *drop > *top)) top = point.y - *drop;
    }
  }
  return top;
}

void PhysicsWorld::AddBody(RigidBody& body) {
  impl_->RecordFor(body.Object()).body = Handle<RigidBody>(&body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  PhysicsRecord* r = impl_->Find(body.Object());
  if (!r) return;
  if (r->body.Get() == &body || !r->body) r->body = Handle<RigidBody>();
  impl_->DropIfEmpty(*r);
}

void PhysicsWorld::AddCollider(BoxCollider& collider) {
  impl_->RecordFor(collider.Object()).colliders.emplace_back(&collider);
}

void PhysicsWorld::RemoveCollider(BoxCollider& collider) {
  PhysicsRecord* r = impl_->Find(collider.Object());
  if (!r) return;
  std::erase_if(r->colliders, [&](const auto& c) { return !c || c.Get() == &collider; });
  impl_->DropIfEmpty(*r);
}

}  // namespace platform
