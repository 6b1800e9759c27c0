#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/base/Boundary.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulkBroadphase.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LibraryConversions.h"
#include "platform/physics/PhysicsRecord.h"
#include "platform/physics/RayTests.h"
#include "platform/physics/RecordIndex.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SolverWithRoom.h"
#include "platform/physics/SteppedWorld.h"

namespace platform {

namespace {

// A contact point closer than this counts as touching; the library keeps points a little apart
// too.
constexpr btScalar kTouchDistance = 0.001f;
constexpr float kMinMass = 1e-4f;

using Mode = BodyMode;

}  // namespace

// The library's pools of contact manifolds and collision algorithms are made, and every page of
// them written, with the configuration; its default room is for thousands of touching pairs,
// most of a start-up's page faults. A level has a few dozen; past the room the library takes its
// blocks from the block pool instead, so a larger scene still plays.
namespace {
btDefaultCollisionConstructionInfo ConfigurationInfo() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}
}  // namespace

struct PhysicsConfiguration::Impl {
  LibraryObjectsAlive counted;
  btDefaultCollisionConfiguration config{ConfigurationInfo()};
};

PhysicsConfiguration::PhysicsConfiguration() : impl_(std::make_unique<Impl>()) {}
PhysicsConfiguration::~PhysicsConfiguration() = default;

struct PhysicsWorld::Impl {
  LibraryObjectsAlive counted;
  btCollisionConfiguration& config;
  btCollisionDispatcher dispatcher{&config};
  BulkBroadphase broadphase;
  SolverWithRoom solver;
  SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

  // In the order they came, which is the order they are brought in line and enter the world;
  // a dropped record leaves a gap closed before the next step or query.
  std::vector<std::unique_ptr<PhysicsRecord>> records;
  RecordIndex byObject;
  std::size_t liveRecords = 0;
  std::size_t inWorldRecords = 0;
  // Dynamic bodies in the world after the last SyncAllIn.
  std::size_t dynamicBodies = 0;
  bool gaps = false;

  // A record that did not change is not visited: a sync brings in line the dynamic bodies (they
  // move in every step), the records listed dirty (their object moved, as its pose watch tells,
  // or a component's setting changed) and, after the scenes' content changed (objects or
  // components came, went, or were switched on or off), every record.
  const Engine& engine;
  std::uint64_t syncedContent = 0;
  // Set when the lists below may hold a dropped record: the next sync visits every record.
  bool visitAll = true;
  std::vector<PhysicsRecord*> dirty;
  std::vector<PhysicsRecord*> dynamicRecords;  // in the records' order
  std::vector<PhysicsRecord*> visiting;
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

  Impl(const Engine& e, btCollisionConfiguration& configuration)
      : config(configuration), engine(e) {
    world.setGravity(btVector3(0, 0, 0));
    // Room for a level's contacts, as the solver has (see SolverWithRoom).
    touching.reserve(SolverWithRoom::kBodies);
    touches.reserve(SolverWithRoom::kBodies);
    touchingNow.reserve(SolverWithRoom::kBodies);
    freshContacts.reserve(SolverWithRoom::kBodies);
    // The first ray a level casts may come long after it has settled (on a tap).
    rayCandidates.reserve(SolverWithRoom::kBodies);
    dirty.reserve(SolverWithRoom::kBodies);
    dynamicRecords.reserve(SolverWithRoom::kBodies);
    visiting.reserve(SolverWithRoom::kBodies);
  }
  ~Impl() {
    for (auto& r : records)
      if (r) Leave(*r);
  }

  void Enter(PhysicsRecord& r) {
    world.Enter(*r.bt);
    r.inWorld = true;
    ++inWorldRecords;
  }
  void Leave(PhysicsRecord& r) {
    if (!r.inWorld) return;
    world.Leave(*r.bt);
    r.inWorld = false;
    --inWorldRecords;
  }

  // To be brought in line at the next sync.
  void MarkDirty(PhysicsRecord& r) {
    if (r.dirty || visitAll) return;
    r.dirty = true;
    dirty.push_back(&r);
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
    byObject.Insert(&object, &added);
    ++liveRecords;
    return added;
  }

  PhysicsRecord* Find(const SceneObject& object) { return byObject.Find(&object); }

  void Drop(PhysicsRecord& record) {
    Leave(record);
    byObject.Erase(record.key);
    visitAll = true;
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
      Leave(r);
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

    Leave(r);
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
      // The world's own marks (see SteppedWorld): in none of its lists.
      r.bt->setUserIndex2(0);
      r.bt->setUserIndex3(0);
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
    r.poseVersion = object->GetTransform().WorldVersion();
    r.poseKnown = true;
    // Filed in bulk, a body that does not move gets the box its first step would give it (see
    // BulkBroadphase).
    r.bt->setUserIndex(mode != Mode::Dynamic && broadphase.Holding() ? kBoxValid : kBoxNew);
    Enter(r);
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
      if (r.poseKnown && r.poseVersion == t.WorldVersion()) return;
      r.bt->setWorldTransform(PoseOf(t));
      r.poseVersion = t.WorldVersion();
      r.poseKnown = true;
      r.bt->setUserIndex(kBoxStale);
      world.Wake(*r.bt);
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
    NoteMoved();
    if (visitAll || engine.ContentVersion() != syncedContent)
      SyncEveryRecord();
    else
      SyncChanged();
  }

  // The objects the pose watch listed, marked dirty.
  void NoteMoved() {
    for (const Handle<const SceneObject>& moved : engine.MovedObjects(PoseReader::Physics)) {
      const SceneObject* object = moved.Get();
      if (!object) continue;
      if (PhysicsRecord* r = Find(*object)) MarkDirty(*r);
    }
    engine.ClearMovedObjects(PoseReader::Physics);
  }

  // Bodies entering the world together in a large one are filed in bulk.
  struct Bulk {
    BulkBroadphase* broadphase;
    ~Bulk() {
      if (broadphase) broadphase->EndBulk();
    }
  };
  BulkBroadphase* BulkFor(std::size_t entering) {
    if (entering < kBulkEntries) return nullptr;
    broadphase.BeginBulk();
    return &broadphase;
  }
  // Counted only in a world large enough for bulk filing, so a frame of a small one pays nothing.
  std::size_t Entering() const {
    return records.size() >= kBulkEntries ? records.size() - inWorldRecords : 0;
  }

  void SyncEveryRecord() {
    syncedContent = engine.ContentVersion();
    visitAll = false;
    dirty.clear();
    dynamicRecords.clear();
    const Bulk bulk{BulkFor(Entering())};
    // A record dropped meanwhile (no component call can drop one here) would leave a gap.
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i]) continue;
      records[i]->dirty = false;
      SyncAndWatch(*records[i]);
    }
    dynamicBodies = dynamicRecords.size();
  }

  // The dynamic records and the dirty ones, in the records' order, as a visit of every record
  // meets them: the order in which bodies enter the world decides the order of later pairs.
  void SyncChanged() {
    if (dirty.empty() && dynamicRecords.empty()) return;
    visiting.assign(dynamicRecords.begin(), dynamicRecords.end());
    for (PhysicsRecord* r : dirty) {
      r->dirty = false;
      if (!(r->inWorld && r->mode == Mode::Dynamic)) visiting.push_back(r);
    }
    dirty.clear();
    const auto inOrder = [](const PhysicsRecord* a, const PhysicsRecord* b) {
      return a->slot < b->slot;
    };
    // Objects are mostly moved in their order already.
    if (!std::is_sorted(visiting.begin(), visiting.end(), inOrder))
      std::sort(visiting.begin(), visiting.end(), inOrder);
    dynamicRecords.clear();
    const Bulk bulk{BulkFor(Entering())};
    // In a large world a record, its object and its library body lie far apart, and each waits
    // on memory in turn: each is asked for a few records ahead.
    constexpr std::size_t kRecordsAhead = 12, kPartsAhead = 6;
    const std::size_t count = visiting.size();
    if (records.size() < kBodiesToPrefetch) {
      for (PhysicsRecord* r : visiting) SyncAndWatch(*r);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count) Prefetch(visiting[i + kRecordsAhead], sizeof(PhysicsRecord));
        if (i + kPartsAhead < count) PrefetchParts(*visiting[i + kPartsAhead]);
        SyncAndWatch(*visiting[i]);
      }
    }
    dynamicBodies = dynamicRecords.size();
  }

  // What a sync of the record reads beyond the record itself.
  static void PrefetchParts(const PhysicsRecord& r) {
    Prefetch(r.key, sizeof(SceneObject));
    if (r.bt) PrefetchBody(*r.bt);
    __builtin_prefetch(r.colliders.data());
    __builtin_prefetch(r.shapeKey.data());
  }

  // A body that does not move by itself is visited again once its object moves.
  void SyncAndWatch(PhysicsRecord& r) {
    SyncIn(r);
    if (!r.inWorld) return;
    if (r.mode == Mode::Dynamic)
      dynamicRecords.push_back(&r);
    else
      r.object->WatchPose(PoseReader::Physics);
  }

  void WriteBack() {
    for (PhysicsRecord* rp : dynamicRecords) {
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

PhysicsWorld::PhysicsWorld(const Engine& engine, PhysicsConfiguration* shared)
    : own_(shared ? nullptr : std::make_unique<PhysicsConfiguration>()),
      impl_(std::make_unique<Impl>(engine, (shared ? *shared : *own_).impl_->config)) {}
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

void PhysicsWorld::SettingChanged(const SceneObject& object) {
  if (PhysicsRecord* r = impl_->Find(object)) impl_->MarkDirty(*r);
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
