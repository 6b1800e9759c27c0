#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Boundary.h"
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

}  // namespace

// One body: an object's rigid body (if any) with the box colliders of the same object.
struct PhysicsRecord {
  std::uint64_t id = 0;
  Handle<SceneObject> object;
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
  float appliedMass = -1;
  // The pose a dynamic body last wrote; a different transform means code moved it.
  bool written = false;
  Vector3 writtenPosition;
  Quaternion writtenRotation;

  bool Empty() const { return !body.IsSet() && colliders.empty(); }
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<PhysicsRecord>> records;
  std::uint64_t nextId = 1;
  // Pairs of record ids touching after the last step.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;

  Impl() { world.setGravity(btVector3(0, 0, 0)); }
  ~Impl() {
    for (auto& r : records)
      if (r->inWorld) world.removeRigidBody(r->bt.get());
  }

  PhysicsRecord& RecordFor(SceneObject& object) {
    for (auto& r : records)
      if (r->object.Get() == &object) return *r;
    auto r = std::make_unique<PhysicsRecord>();
    r->id = nextId++;
    r->object = Handle<SceneObject>(&object);
    records.push_back(std::move(r));
    return *records.back();
  }

  PhysicsRecord* Find(SceneObject& object) {
    for (auto& r : records)
      if (r->object.Get() == &object) return r.get();
    return nullptr;
  }

  void Drop(PhysicsRecord& record) {
    if (record.inWorld) world.removeRigidBody(record.bt.get());
    record.inWorld = false;
    const auto id = record.id;
    std::erase_if(touching, [id](const auto& p) { return p.first == id || p.second == id; });
    std::erase_if(records, [&](const auto& r) { return r.get() == &record; });
  }

  void DropIfEmpty(PhysicsRecord& record) {
    if (record.Empty()) Drop(record);
  }

  static std::vector<float> ShapeKeyOf(const PhysicsRecord& r,
                                       std::vector<Handle<BoxCollider>>& live) {
    std::vector<float> key;
    const Vector3 scale = r.object->GetTransform().LossyScale();
    key.insert(key.end(), {scale.x, scale.y, scale.z});
    for (const auto& c : r.colliders) {
      BoxCollider* collider = c.Get();
      if (!collider || !collider->IsEnabled()) continue;
      live.push_back(c);
      const Vector3 center = collider->Center();
      const Vector3 size = collider->Size();
      key.insert(key.end(), {center.x, center.y, center.z, size.x, size.y, size.z});
    }
    return key;
  }

  static void BuildShape(PhysicsRecord& r, std::vector<Handle<BoxCollider>> live) {
    const Vector3 scale = r.object->GetTransform().LossyScale();
    const Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(live.size()));
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    for (const auto& c : live) {
      const Vector3 half = Vector3::Scale(c->Size(), absScale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(
          btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
      btTransform local;
      local.setIdentity();
      local.setOrigin(ToBt(Vector3::Scale(c->Center(), scale)));
      compound->addChildShape(local, box.get());
      boxes.push_back(std::move(box));
    }
    r.shapeColliders = std::move(live);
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
    const bool active = object && object->IsActiveInHierarchy() && !object->IsDestroyed();
    if (!active) {
      if (r.inWorld) world.removeRigidBody(r.bt.get());
      r.inWorld = false;
      return;
    }
    RigidBody* body = r.body.Get();
    const Mode mode =
        !body ? Mode::Static : (body->IsKinematic() ? Mode::Kinematic : Mode::Dynamic);
    const float mass = mode == Mode::Dynamic ? std::max(body->Mass(), kMinMass) : 0.0f;

    std::vector<Handle<BoxCollider>> live;
    std::vector<float> key = ShapeKeyOf(r, live);
    const bool shapeChanged = !r.bt || key != r.shapeKey;
    const bool reconfigure = shapeChanged || !r.inWorld || mode != r.mode || mass != r.appliedMass;
    if (!reconfigure) {
      FollowTransform(r, mode);
      return;
    }

    if (r.inWorld) world.removeRigidBody(r.bt.get());
    r.inWorld = false;
    if (shapeChanged) {
      BuildShape(r, std::move(live));
      r.shapeKey = std::move(key);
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
    world.addRigidBody(r.bt.get());
    r.inWorld = true;
    // A body that changed kind starts from where its transform is, without a jump in speed.
    const btTransform pose = PoseOf(object->GetTransform());
    r.bt->setWorldTransform(pose);
    r.bt->setInterpolationWorldTransform(pose);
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
      r.bt->setWorldTransform(PoseOf(t));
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
    for (std::size_t i = 0; i < records.size(); ++i) SyncIn(*records[i]);
  }

  void WriteBack() {
    for (auto& rp : records) {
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

  static Handle<BoxCollider> ColliderAt(const PhysicsRecord& r, int child) {
    if (child >= 0 && child < static_cast<int>(r.shapeColliders.size()))
      return r.shapeColliders[static_cast<std::size_t>(child)];
    return r.shapeColliders.empty() ? Handle<BoxCollider>() : r.shapeColliders.front();
  }

  std::vector<NewContact> CollectNewContacts() {
    struct Touch {
      const PhysicsRecord* a;
      const PhysicsRecord* b;
      int childA;
      int childB;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, Touch> now;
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
      Touch touch{a, b, point->m_index0, point->m_index1};
      if (a->id > b->id) touch = Touch{b, a, point->m_index1, point->m_index0};
      now.emplace(std::make_pair(touch.a->id, touch.b->id), touch);
    }
    std::vector<NewContact> fresh;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> keys;
    for (const auto& [key, touch] : now) {
      keys.push_back(key);
      if (std::find(touching.begin(), touching.end(), key) != touching.end()) continue;
      fresh.push_back({touch.a->object, touch.b->object, ColliderAt(*touch.a, touch.childA),
                       ColliderAt(*touch.b, touch.childB)});
    }
    touching = std::move(keys);
    return fresh;
  }

  Vector3 gravity{0, -9.81f, 0};
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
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
  impl_->gravity = gravity_;
  impl_->SyncAllIn();
  impl_->world.stepSimulation(kFixedStep, 0, kFixedStep);
  impl_->WriteBack();
  const auto contacts = impl_->CollectNewContacts();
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

  struct NearestVisible : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* record = static_cast<const PhysicsRecord*>(object->getUserPointer());
      const SceneObject* so = record ? record->object.Get() : nullptr;
      return so && so->GetLayer() != Layer::IgnoreRaycast;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
      child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }
  } callback(from, to);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  const auto* record =
      static_cast<const PhysicsRecord*>(callback.m_collisionObject->getUserPointer());
  RaycastHit hit;
  hit.collider = Impl::ColliderAt(*record, callback.child);
  hit.transform = Handle<Transform>(&record->object->GetTransform());
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.distance = callback.m_closestHitFraction * maxDistance;
  return hit;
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
