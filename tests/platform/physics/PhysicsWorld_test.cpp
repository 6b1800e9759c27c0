#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "support/TestSupport.h"

using platform::BoxCollider;
using platform::PhysicsWorld;
using platform::RigidBody;
using platform::Vector3;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// Logs every collision-enter call it gets: "<object> touched <other> via <collider's object>".
class ContactLogger : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ContactLogger>&) {}

 protected:
  void OnCollision(const platform::Collision& c) override {
    platform::Log::Info(Object().Name() + " touched " + c.object.Name() + " via " +
                        c.collider.Object().Name());
  }
};
TF_REGISTER_COMPONENT(ContactLogger);

constexpr const char* kFloor =
    R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactLogger"}]})";

std::string Num(float v) {
  return std::to_string(v);
}

// A box with a contact logger, with `body` components (a rigid body) before its collider.
std::string Falling(const std::string& name, Vector3 at,
                    const std::string& body = R"({"type": "RigidBody"}, )") {
  return R"({"name": ")" + name + R"(", "position": [)" + Num(at.x) + ", " + Num(at.y) + ", " +
         Num(at.z) + R"(], "components": [)" + body +
         R"({"type": "BoxCollider"}, {"type": "ContactLogger"}]})";
}

// A scene of a floor and the given objects, loaded and run to frame 0; on `shared` when given.
struct World {
  explicit World(const std::string& objects, platform::PhysicsConfiguration* shared = nullptr)
      : data(DataDir().Scene("Boot", "[" + std::string(kFloor) + ", " + objects + "]")),
        engine(data, "Boot", true, Settings(shared)) {}
  static platform::EngineSettings Settings(platform::PhysicsConfiguration* shared) {
    platform::EngineSettings settings;
    settings.physicsConfiguration = shared;
    return settings;
  }
  PhysicsWorld& Physics() { return PhysicsWorld::Of(engine.Get()); }
  platform::Transform& At(const std::string& path) { return engine.Object(path).GetTransform(); }
  RigidBody& Body(const std::string& path) {
    return *engine.Object(path).GetComponent<RigidBody>();
  }

  DataDir data;
  TestEngine engine;
};

// The poses of the named objects after each of `frames` frames, and the log lines.
std::pair<std::vector<float>, std::vector<std::string>> Motion(
    World& w, int frames, std::initializer_list<const char*> names) {
  std::vector<float> poses;
  for (int i = 0; i < frames; ++i) {
    w.engine.RunFrames(1);
    for (const char* name : names) {
      const auto& t = w.At(name);
      poses.insert(poses.end(), {t.Position().x, t.Position().y, t.Position().z, t.Rotation().x,
                                 t.Rotation().y, t.Rotation().z, t.Rotation().w});
    }
  }
  return {poses, w.engine.Logs()};
}

TEST(PhysicsWorld, BodyFallsUnderGravityAndRestsOnTheFloor) {
  World w(Falling("Crate", {0, 5, 0}));
  w.engine.RunFrames(1);
  EXPECT_LT(w.At("Crate").Position().y, 5.0f);
  EXPECT_NEAR(w.Body("Crate").Velocity().y, -9.81f / 60, 1e-3f);
  w.engine.RunFrames(240);
  EXPECT_NEAR(w.At("Crate").Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(w.Body("Crate").Velocity().y, 0.0f, 0.05f);
}

TEST(PhysicsWorld, AnEndlessFrameTakesItsCapOfStepsAndANaNFrameNone) {
  World w(Falling("Crate", {0, 5, 0}));
  w.Physics().Step(std::numeric_limits<float>::infinity());
  EXPECT_NEAR(w.At("Crate").Position().y, 0.5f, 0.02f) << "ten seconds of steps landed it";
  w.At("Crate").SetPosition({0, 5, 0});
  w.Physics().Step(std::numeric_limits<float>::quiet_NaN());
  w.engine.RunFrames(1);
  EXPECT_LT(w.At("Crate").Position().y, 5.0f) << "a NaN frame leaves the clock working";
  EXPECT_GT(w.At("Crate").Position().y, 4.9f);
}

TEST(PhysicsWorld, CollisionEnterReachesBothSidesOncePerNewContact) {
  World w(Falling("Crate", {0, 2, 0}));
  w.engine.RunFrames(180);
  const auto logs = w.engine.Logs();
  ASSERT_EQ(logs.size(), 2u) << ::testing::PrintToString(logs);
  // Both calls come at the end of the same step.
  EXPECT_EQ(logs[0].substr(0, logs[0].find(' ')), logs[1].substr(0, logs[1].find(' ')));
  EXPECT_NE(logs[0].find("Floor touched Crate via Crate"), std::string::npos);
  EXPECT_NE(logs[1].find("Crate touched Floor via Floor"), std::string::npos);

  // Lifted off and dropped again: a new contact, a new pair of calls.
  w.At("Crate").SetPosition({0, 2, 0});
  w.engine.RunFrames(180);
  EXPECT_EQ(w.engine.Logs().size(), 4u);
}

TEST(PhysicsWorld, KinematicBodyStaysWhereItsTransformPutsIt) {
  World w(Falling("Lift", {0, 3, 0}, R"({"type": "RigidBody", "isKinematic": true}, )"));
  w.engine.RunFrames(60);
  EXPECT_EQ(w.At("Lift").Position(), (Vector3{0, 3, 0}));
  w.At("Lift").SetPosition({4, 3, 0});
  const auto hit = w.Physics().Raycast({4, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &w.engine.Object("Lift"));
  EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
}

TEST(PhysicsWorld, ImpulseChangesVelocityByItsSizeOverTheMass) {
  World w(Falling("Puck", {0, 5, 0}, R"({"type": "RigidBody", "mass": 2, "useGravity": false}, )"));
  RigidBody& body = w.Body("Puck");
  body.AddForce({4, 0, 0});
  EXPECT_EQ(body.Velocity(), (Vector3{2, 0, 0}));
  body.AddForce({0, 0, 1}, platform::ForceMode::VelocityChange);
  EXPECT_EQ(body.Velocity(), (Vector3{2, 0, 1}));
  w.engine.RunFrames(60);
  EXPECT_NEAR(w.At("Puck").Position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(w.At("Puck").Position().z, 1.0f, 1e-3f);
  EXPECT_NEAR(w.At("Puck").Position().y, 5.0f, 1e-4f);
}

TEST(PhysicsWorld, KinematicBodyIgnoresForces) {
  World w(Falling("Lift", {0, 3, 0}, R"({"type": "RigidBody", "isKinematic": true}, )"));
  w.Body("Lift").AddForce({10, 0, 0});
  EXPECT_EQ(w.Body("Lift").Velocity(), (Vector3{}));
}

TEST(PhysicsWorld, RaycastFindsTheNearestColliderAndSkipsTheIgnoreRaycastLayer) {
  const std::string near = R"({"name": "Near", "position": [0, 1, 2], "layer": "IgnoreRaycast",
      "components": [{"type": "BoxCollider"}]})";
  const std::string mid = R"({"name": "Mid", "position": [0, 1, 5],
      "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]})";
  const std::string far = R"({"name": "Far", "position": [0, 1, 8],
      "components": [{"type": "BoxCollider"}]})";
  World w(near + ", " + far + ", " + mid);
  const auto hit = w.Physics().Raycast({0, 1, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->transform.Get(), &w.At("Mid"));
  EXPECT_EQ(hit->collider.Get(), w.engine.Object("Mid").GetComponent<BoxCollider>());
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);

  // With the middle one gone from the layer, a static collider answers with its own transform.
  w.engine.Object("Mid").SetLayer(platform::Layer::IgnoreRaycast);
  const auto next = w.Physics().Raycast({0, 1, -5}, {0, 0, 1});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->transform.Get(), &w.At("Far"));
  EXPECT_FALSE(w.Physics().Raycast({0, 1, -5}, {0, 0, 1}, 10.0f));
}

// Raycast keeps the library's answer ray for ray, though it runs the library's costly test on
// the nearest boxes only: a ray that passes just beside a box still counts as meeting it, as
// the library has it, and of an object's boxes the one the ray meets first answers.
TEST(PhysicsWorld, RaycastAnswersWithTheBoxTheRayMeetsFirst) {
  const std::string pad =
      R"({"name": "Pad", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]})";
  const std::string stack = R"({"name": "Stack", "position": [3, 0, 0], "components": [
      {"type": "BoxCollider", "center": [0, 1, 0]}, {"type": "BoxCollider", "center": [0, 3, 0]}]})";
  World w(pad + ", " + stack);
  const auto& stackColliders = w.engine.Object("Stack").Components();
  const auto* lower =
      dynamic_cast<const BoxCollider*>(stackColliders[stackColliders.size() - 2].get());
  const auto* upper = dynamic_cast<const BoxCollider*>(stackColliders.back().get());
  const auto* padCollider = w.engine.Object("Pad").GetComponent<BoxCollider>();
  const auto* floor = w.engine.Object("Floor").GetComponent<BoxCollider>();
  struct Case {
    Vector3 from, direction;
    const BoxCollider* collider;
    float distance;
  } cases[] = {
      {{0, 10, 0}, {0, -1, 0}, padCollider, 8.5f},
      {{0.499f, 10, 0}, {0, -1, 0}, padCollider, 8.5f},
      {{0.505f, 10, 0}, {0, -1, 0}, padCollider, 8.5f},
      {{0.7f, 10, 0}, {0, -1, 0}, floor, 10.0f},
      {{3, 10, 0}, {0, -1, 0}, upper, 6.5f},
      {{3, -0.4f, 0}, {0, 1, 0}, lower, 0.9f},
      {{-5, 1, 0}, {1, 0, 0}, padCollider, 4.5f},
      {{8, 1, 0}, {-1, 0, 0}, lower, 4.5f},
  };
  for (const Case& c : cases) {
    const auto hit = w.Physics().Raycast(c.from, c.direction);
    ASSERT_TRUE(hit) << c.from.x << " " << c.from.y;
    EXPECT_EQ(hit->collider.Get(), c.collider) << c.from.x << " " << c.from.y;
    EXPECT_NEAR(hit->distance, c.distance, 0.01f) << c.from.x << " " << c.from.y;
  }
}

// While no body falls the world takes a lighter step, which must still give a kinematic body
// the speed it is moved at: a body it meets afterwards is pushed at that speed, not flung.
TEST(PhysicsWorld, KinematicBodyMovedWhileNothingFallsPushesAtTheSpeedItMoves) {
  const std::string paddle =
      R"({"name": "Paddle", "position": [0, 0.5, 0], "components": [
          {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]})";
  World w(paddle + ", " + Falling("Puck", {3, 0.5f, 0}, R"({"type": "RigidBody"}, )"));
  w.engine.Object("Puck").SetActive(false);
  const float speed = 1.0f;
  float x = 0;
  const auto moveFrames = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      x += speed / 60;
      w.At("Paddle").SetPosition({x, 0.5f, 0});
      w.engine.RunFrames(1);
    }
  };
  moveFrames(120);
  w.At("Puck").SetPosition({x + 1.0f, 0.5f, 0});
  w.engine.Object("Puck").SetActive(true);
  moveFrames(30);
  EXPECT_GT(w.Body("Puck").Velocity().x, 0.2f * speed);
  EXPECT_LT(w.Body("Puck").Velocity().x, 3.0f * speed)
      << "the paddle's speed came from a stale pose";
  EXPECT_LT(w.At("Puck").Position().x, x + 3.0f);
}

TEST(PhysicsWorld, BoxColliderSizeChangeChangesWhatIsHit) {
  World w(R"({"name": "Pad", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]})");
  auto& pad = *w.engine.Object("Pad").GetComponent<BoxCollider>();
  EXPECT_FALSE(w.Physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, 9.0f));
  pad.SetSize({4, 1, 4});
  const auto hit = w.Physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, 9.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &pad);
  EXPECT_EQ(pad.Size(), (Vector3{4, 1, 4}));
  pad.SetSize({4, 3, 4});
  EXPECT_NEAR(w.Physics().Raycast({1.5f, 10, 0}, {0, -1, 0})->distance, 7.5f, 1e-3f);
}

// A body that does not move keeps its pose and box in the library from step to step; moving it,
// or anything above it, must reach the library by the next ray or step, however long it stood
// still before.
TEST(PhysicsWorld, AStillColliderIsMetWhereverItOrItsParentMovesItAfterStandingStill) {
  World w(R"({"name": "Holder", "position": [10, 0, 0], "children": [
      {"name": "Shelf", "position": [0, 2, 0], "components": [
        {"type": "BoxCollider", "size": [2, 0.2, 2]}]}]}, )" +
          Falling("Crate", {0, 4, 0}));
  platform::SceneObject& crate = w.engine.Object("Crate");
  crate.SetActive(false);
  platform::Transform& holder = w.At("Holder");
  platform::Transform& shelf = w.At("Holder/Shelf");
  struct Case {
    const char* what;
    void (*move)(platform::Transform& holder, platform::Transform& shelf);
    float top;  // of what the ray straight down at x 0 meets
  } cases[] = {
      {"apart", [](auto&, auto&) {}, 0.0f},
      {"parent moved over",
       [](auto& h, auto&) {
         h.SetPosition({0, 0, 0});
       },
       2.1f},
      {"child raised",
       [](auto&, auto& s) {
         s.SetLocalPosition({0, 4, 0});
       },
       4.1f},
      {"parent turned aside",
       [](auto& h, auto&) {
         h.SetLocalEulerAngles({0, 0, 90});
       },
       0.0f},
      {"parent turned back and squashed",
       [](auto& h, auto&) {
         h.SetLocalEulerAngles({0, 0, 0});
         h.SetLocalScale({1, 0.5f, 1});
       },
       2.05f},
      {"parent unsquashed, child turned on end",
       [](auto& h, auto& s) {
         h.SetLocalScale({1, 1, 1});
         s.SetLocalEulerAngles({90, 0, 0});
       },
       5.0f},
  };
  for (const Case& c : cases) {
    c.move(holder, shelf);
    // Asked at once, then after steps in which nothing moved.
    for (int frames : {0, 5}) {
      w.engine.RunFrames(frames);
      const auto hit = w.Physics().Raycast({0, 10, 0}, {0, -1, 0});
      ASSERT_TRUE(hit) << c.what;
      EXPECT_NEAR(hit->point.y, c.top, 0.01f) << c.what << " after " << frames;
      EXPECT_NEAR(w.Physics().SurfaceBelow({0, 10, 0}).value_or(-1), c.top, 1e-4f) << c.what;
    }
  }

  // A crate lands on the shelf, which then stands still for a while; taken away, it lets the
  // crate fall to the floor.
  shelf.SetLocalEulerAngles({0, 0, 0});
  shelf.SetLocalPosition({0, 2, 0});
  crate.SetActive(true);
  w.engine.RunFrames(240);
  EXPECT_NEAR(crate.GetTransform().Position().y, 2.6f, 0.02f);
  holder.SetPosition({10, 0, 0});
  w.engine.RunFrames(240);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

// A body that stands still is not visited from step to step; a setting of its components changed
// after a long stand must still reach the library by the next ray or step.
TEST(PhysicsWorld, AStillBodyTakesASettingChangedAfterStandingStill) {
  struct Case {
    const char* what;
    void (*change)(platform::SceneObject& lift);
    float heightAfter;  // of the lift, a second later
    bool hitAtTheSide;  // a ray down beside the lift meets it
  } cases[] = {
      {"nothing", [](platform::SceneObject&) {}, 3.0f, false},
      {"made dynamic",
       [](platform::SceneObject& lift) { lift.GetComponent<RigidBody>()->SetKinematic(false); },
       0.5f, false},
      {"widened",
       [](platform::SceneObject& lift) {
         lift.GetComponent<BoxCollider>()->SetSize({4, 1, 4});
       },
       3.0f, true},
  };
  for (const Case& c : cases) {
    World w(R"({"name": "Lift", "position": [0, 3, 0], "components": [
        {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]})");
    w.engine.RunFrames(120);
    c.change(w.engine.Object("Lift"));
    w.engine.RunFrames(60);
    EXPECT_NEAR(w.At("Lift").Position().y, c.heightAfter, 0.02f) << c.what;
    EXPECT_EQ(
        w.Physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, 20).has_value() &&
            w.Physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, 20)->transform.Get() == &w.At("Lift"),
        c.hitAtTheSide)
        << c.what;
  }
}

// SurfaceBelow answers from the colliders' transforms as they are, box by box.
TEST(PhysicsWorld, SurfaceBelowIsTheHighestTopUnderThePointSkippingWhatItIsInside) {
  const std::string pad = R"({"name": "Pad", "position": [0, 1, 0], "components": [
      {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]})";
  const std::string stack = R"({"name": "Stack", "position": [3, 0, 0], "components": [
      {"type": "BoxCollider", "center": [0, 1, 0]}, {"type": "BoxCollider", "center": [0, 3, 0]}]})";
  const std::string hidden = R"({"name": "Hidden", "position": [-3, 2, 0], "layer": "IgnoreRaycast",
      "components": [{"type": "BoxCollider"}]})";
  const std::string tilted = R"({"name": "Tilted", "position": [6, 1, 0], "rotation": [0, 0, 45],
      "components": [{"type": "BoxCollider"}]})";
  World w(pad + ", " + stack + ", " + hidden + ", " + tilted);
  struct Case {
    Vector3 point;
    std::optional<float> top;
  } cases[] = {
      {{0, 10, 0}, 1.5f},                 // the pad
      {{0.49f, 10, 0}, 1.5f},             // the pad, near its edge
      {{0.51f, 10, 0}, 0.0f},             // just beside it: the floor
      {{0, 1, 0}, 0.0f},                  // inside the pad
      {{3, 10, 0}, 3.5f},                 // the upper of two boxes of one object
      {{3, 2.9f, 0}, 1.5f},               // between them
      {{-3, 10, 0}, 0.0f},                // under an IgnoreRaycast box
      {{6, 10, 0}, 1 + std::sqrt(0.5f)},  // the tilted box's top corner
      {{0, -0.5f, 0}, std::nullopt},      // inside the floor, nothing below
      {{30, 10, 0}, std::nullopt},        // off the floor
  };
  for (const Case& c : cases) {
    const auto top = w.Physics().SurfaceBelow(c.point);
    ASSERT_EQ(top.has_value(), c.top.has_value()) << c.point.x << " " << c.point.y;
    if (c.top) {
      EXPECT_NEAR(*top, *c.top, 1e-4f) << c.point.x << " " << c.point.y;
    }
  }
  EXPECT_FALSE(w.Physics().SurfaceBelow({0, 10, 0}, 8.0f));

  // It follows a move at once, and leaves out inactive objects and disabled colliders.
  w.At("Pad").SetPosition({0, 3, 0});
  EXPECT_NEAR(w.Physics().SurfaceBelow({0, 10, 0}).value_or(-1), 3.5f, 1e-4f);
  w.engine.Object("Pad").SetActive(false);
  EXPECT_NEAR(w.Physics().SurfaceBelow({0, 10, 0}).value_or(-1), 0.0f, 1e-4f);
  w.engine.Object("Stack").Components().back()->SetEnabled(false);
  EXPECT_NEAR(w.Physics().SurfaceBelow({3, 10, 0}).value_or(-1), 1.5f, 1e-4f);
}

TEST(PhysicsWorld, TimeScaleZeroFreezesTheBodies) {
  World w(Falling("Crate", {0, 5, 0}));
  w.engine.RunFrames(10);
  const Vector3 before = w.At("Crate").Position();
  w.engine->SetTimeScale(0);
  w.engine.RunFrames(60);
  EXPECT_EQ(w.At("Crate").Position(), before);
  w.engine->SetTimeScale(1);
  w.engine.RunFrames(1);
  EXPECT_LT(w.At("Crate").Position().y, before.y);
}

TEST(PhysicsWorld, DynamicBodyUnderAParentWritesItsWorldPoseBack) {
  World w(R"({"name": "Rack", "position": [3, 0, 0], "rotation": [0, 90, 0], "children": [)" +
          Falling("Crate", {0, 5, 0}) + "]}");
  w.engine.RunFrames(240);
  const auto& crate = w.At("Rack/Crate");
  EXPECT_NEAR(crate.Position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.LocalPosition().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.LocalPosition().x, 0.0f, 1e-3f);
}

TEST(PhysicsWorld, InactiveObjectsTakeNoPartUntilActivated) {
  World w(Falling("Crate", {0, 5, 0}));
  w.engine.Object("Crate").SetActive(false);
  w.engine.RunFrames(30);
  EXPECT_EQ(w.At("Crate").Position(), (Vector3{0, 5, 0}));
  EXPECT_FALSE(w.Physics().Raycast({0, 10, 0}, {0, -1, 0}, 5.5f));
  w.engine.Object("Crate").SetActive(true);
  w.engine.RunFrames(1);
  EXPECT_LT(w.At("Crate").Position().y, 5.0f);
}

TEST(PhysicsWorld, SameSceneGivesTheSameMotionRunAfterRun) {
  auto run = [] {
    World w(Falling("A", {0, 4, 0}) + ", " + Falling("B", {0.3f, 6, 0.2f}) + ", " +
            Falling("C", {-0.2f, 8, 0.1f}));
    return Motion(w, 180, {"A", "B", "C"});
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

// A simulation worker's runs share one configuration, one world after another, and two worlds
// alive at once on one thread may share it too: each moves as a world of its own does.
TEST(PhysicsWorld, WorldsOnASharedConfigurationMoveAsWorldsOfTheirOwn) {
  const std::string scene = Falling("A", {0, 4, 0}) + ", " + Falling("B", {0.3f, 6, 0.2f});
  const auto motion = [&](platform::PhysicsConfiguration* shared) {
    World w(scene, shared);
    return Motion(w, 120, {"A", "B"});
  };
  const auto own = motion(nullptr);
  platform::PhysicsConfiguration shared;
  EXPECT_EQ(motion(&shared), own);
  EXPECT_EQ(motion(&shared), own) << "the second world on it";
  World alive(scene, &shared);
  alive.engine.RunFrames(30);
  EXPECT_EQ(motion(&shared), own) << "beside a world alive on it";
}

// Many bodies entering the world at once are filed in bulk: each still touches what it would
// entering one by one, and the motion is the same. A crate sits on the fourth of a row of
// posts, another lands on the floor, a third falls onto the second crate; the row is short (one
// by one) or long (in bulk), its far posts touching nothing.
TEST(PhysicsWorld, BodiesEnteringManyAtOnceTouchAndMoveAsOneByOne) {
  auto run = [](int posts) {
    std::string objects = Falling("Sitter", {6, 1.49f, 0}) + ", " + Falling("Lander", {-3, 2, 0}) +
                          ", " + Falling("Dropper", {6.2f, 4, 0});
    for (int i = 0; i < posts; ++i)
      objects += R"(, {"name": "Post)" + std::to_string(i) + R"(", "position": [)" +
                 Num(static_cast<float>(i) * 2) + R"(, 0.5, 0], "components": [
                   {"type": "BoxCollider"}]})";
    World w(objects);
    return Motion(w, 120, {"Sitter", "Lander", "Dropper"});
  };
  const auto oneByOne = run(8);
  const auto bulk = run(400);
  EXPECT_EQ(oneByOne.second, bulk.second);
  EXPECT_EQ(oneByOne.first, bulk.first);
  const std::string logs = ::testing::PrintToString(bulk.second);
  for (const char* contact : {"Sitter touched Post3", "Lander touched Floor",
                              "Dropper touched Sitter", "Sitter touched Dropper"})
    EXPECT_NE(logs.find(contact), std::string::npos) << contact << " in " << logs;
}

}  // namespace

// The same when the many bodies enter a world that has been running: a row of posts switched on
// under a falling crate, with a wall beside a crate that came to rest before (which, at rest,
// does not look for new neighbours itself); the row joins the tree that is there, and a ray
// finds a post of the row where it stands.
TEST(PhysicsWorld, BodiesEnteringManyAtOnceIntoARunningWorldTouchAsOneByOne) {
  auto run = [](int posts) {
    std::string row = R"({"name": "Row", "active": false, "children": [)" +
                      Falling("Dropper", {6.2f, 4, 0}) +
                      R"(, {"name": "Wall", "position": [-5.1, 0.5, 0], "components": [
                        {"type": "BoxCollider"}]})";
    for (int i = 0; i < posts; ++i)
      row += R"(, {"name": "Post)" + std::to_string(i) + R"(", "position": [)" +
             Num(static_cast<float>(i) * 2) + R"(, 0.5, 0], "components": [
               {"type": "BoxCollider"}]})";
    World w(Falling("Rester", {-6, 0.6f, 0}) + ", " + row + "]}");
    auto before = Motion(w, 60, {"Rester"});
    w.engine.Object("Row").SetActive(true);
    auto after = Motion(w, 120, {"Rester", "Row/Dropper"});
    const auto hit = w.Physics().Raycast({10, 5, 0}, {0, -1, 0}, 10);
    EXPECT_TRUE(hit && hit->transform.Get() == &w.At("Row/Post5")) << posts << " posts";
    EXPECT_NEAR(hit ? hit->distance : 0, 4.0f, 1e-4f) << posts << " posts";
    before.first.insert(before.first.end(), after.first.begin(), after.first.end());
    return std::pair(before.first, after.second);
  };
  const auto oneByOne = run(8);
  const auto bulk = run(400);
  EXPECT_EQ(oneByOne.first, bulk.first);
  EXPECT_EQ(oneByOne.second, bulk.second);
  const std::string logs = ::testing::PrintToString(bulk.second);
  for (const char* contact :
       {"Rester touched Floor", "Rester touched Wall", "Dropper touched Post3"})
    EXPECT_NE(logs.find(contact), std::string::npos) << contact << " in " << logs;
}

// In a large world the bodies that enter and stay still go to the broadphase's tree of still
// proxies (one by one here: each group is too small to be filed in bulk); a crate still lands on
// such a post and is carried up when the post moves, a ray still finds it, and all moves as in a
// small world, where the posts stay in the tree of moving proxies.
TEST(PhysicsWorld, BodiesAtRestInALargeWorldTouchAndMoveAsInASmallOne) {
  auto run = [](int fillers) {
    const auto posts = [&](const std::string& group, int from, bool withPad) {
      std::string objects = R"({"name": ")" + group + R"(", "active": false, "children": [)";
      if (withPad)
        objects += R"({"name": "Pad", "position": [6, 0.5, 0], "components": [
                      {"type": "BoxCollider", "size": [3, 1, 1]}]},)";
      for (int i = 0; i < fillers; ++i)
        objects += R"({"name": "Post)" + std::to_string(i) + R"(", "position": [)" +
                   Num(static_cast<float>(from + 2 * i)) + R"(, 0.5, 0], "components": [
                     {"type": "BoxCollider"}]},)";
      objects.pop_back();
      return objects + "]}";
    };
    World w(Falling("Sitter", {6, 3, 0}) + ", " + posts("First", 100, false) + ", " +
            posts("Second", -100 - 2 * fillers, true));
    w.engine.Object("First").SetActive(true);
    w.engine.RunFrames(1);
    w.engine.Object("Second").SetActive(true);
    auto motion = Motion(w, 90, {"Sitter"});
    const auto hit = w.Physics().Raycast({7.2f, 5, 0}, {0, -1, 0}, 10);
    EXPECT_TRUE(hit && hit->transform.Get() == &w.At("Second/Pad")) << fillers << " fillers";
    for (int i = 0; i < 30; ++i) {
      w.At("Second/Pad").SetPosition({6, 0.5f + 0.02f * static_cast<float>(i), 0});
      auto more = Motion(w, 1, {"Sitter"});
      motion.first.insert(motion.first.end(), more.first.begin(), more.first.end());
    }
    EXPECT_GT(w.At("Sitter").Position().y, 1.5f) << "carried up by the pad";
    return std::pair(motion.first, w.engine.Logs());
  };
  const auto small = run(4);
  const auto large = run(200);
  EXPECT_EQ(small.first, large.first);
  EXPECT_EQ(small.second, large.second);
  const std::string logs = ::testing::PrintToString(large.second);
  EXPECT_NE(logs.find("Sitter touched Pad"), std::string::npos) << logs;
}
