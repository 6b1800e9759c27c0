/*
 * Builds a press station from JSON written in code and gives tests the running engine, the press,
 * the ball and the recorded raises. Control goes through channels: the press requests a ball, the
 * ball's part publishes itself, and the press receives it through SetBall. The press channel
 * drives the ball's press animation, and the scoop channel turns on its physics. MakeData writes
 * the assets, then the objects and listeners, then any objects a test adds, before the engmember
 * loads them. Tests advance the world with Run and read results from the capture.
 */
#pragma once

// A small press station for the ball's and the press's tests: one ball on a one-part line, a
// floor far below, a press whose times come from shared variables, and the channels wired as
// the shipped levels wire them. Runs at 1/64 s a frame so every sum of frame times is exact.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/stations/Ball.h"
#include "game/stations/Press.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestSupport.h"

// Seconds for the phases of a cycle, written into the shared variables the press reads. At 64
// frames a second the defaults are 16 frames for the holder, 16 down, 8 up, 32 of waiting and 8
// for one way of the scoop. A time of 0 is allowed and finishes its phase without a timed step.
struct PressTimes {
  float holder = 0.25f;
  float down = 0.25f;
  float up = 0.125f;
  float wait = 0.5f;
  float scoop = 0.125f;
};

class PressTestWorld {
 public:
  static constexpr float kDt = 1.0f / 64.0f;

  // Extra objects are whole scene objects in a JSON array, added after the station's own. A test
  // can use them to hang one more listener on a channel without changing this scene.
  explicit PressTestWorld(PressTimes times = {},
                          nlohmann::json extraObjects = nlohmann::json::array())
      : data_(MakeData(times, std::move(extraObjects))), engine_(data_, "Test") {}

  testsupport::TestEngine& Engine() { return engine_; }
  // The component is dereferenced without a check, relying on the "Press" object MakeData writes.
  // The reference belongs to the engine and must not outlive this world.
  Press& GetPress() { return *engine_.Object("Press").GetComponent<Press>(); }
  Ball& GetBall() { return *engine_.Object("Line/Ball0").GetComponent<Ball>(); }
  // Takes a path from the scene root, such as "Station/Head", and gives the transform for reading
  // or moving the object.
  platform::Transform& At(const std::string& path) { return engine_.Object(path).GetTransform(); }
  platform::BoxCollider& BallCollider() {
    return *engine_.Object("Line/Ball0").GetComponent<platform::BoxCollider>();
  }
  void Run(int frames) { engine_.RunFrames(frames, kDt); }
  long Frame() { return engine_->Frame(); }

  // The raise lines of the press channels, "<frame> <Channel> [payload]".
  std::vector<std::string> Raises(bool withProgress = true) {
    // Goes through the whole capture each time and clears nothing, so the result covers everything
    // recorded so far. Without progress the list stays short, since a held press raises that
    // channel once a step.
    std::vector<std::string> out;
    for (const auto& line : engine_.Capture().Lines("raise"))
      if (withProgress || line.find("Progress") == std::string::npos) out.push_back(line);
    return out;
  }
  // Frames in which a channel was raised.
  std::vector<long> FramesOf(const std::string& channel) {
    std::vector<long> frames;
    for (const auto& line : engine_.Capture().Lines("raise")) {
      const auto space = line.find(' ');
      const std::string rest = line.substr(space + 1);
      // Matches the full channel name, alone or followed by a payload: "34 BallPressed false"
      // leaves "BallPressed false", which matches "BallPressed" but not "Ball".
      if (rest == channel || rest.rfind(channel + " ", 0) == 0)
        frames.push_back(std::stol(line.substr(0, space)));
    }
    return frames;
  }

 private:
  // Static because it runs while the members are still being built: its result initialises data_,
  // so it can't use the object itself.
  static testsupport::DataDir MakeData(PressTimes times, nlohmann::json extra) {
    using nlohmann::json;
    auto var = [](float v) { return json{{"type", "FloatVariable"}, {"_value", v}}; };
    // The names on the left are what the scene refers to, so a renamed asset must be renamed in
    // the objects below as well. "Squash" brings the body's height scale from 2 to 1 over half a
    // second, whatever the press times are.
    json assets = {
        {"BallRequested", {{"type", "VoidEvent"}}},
        {"BallPublished", {{"type", "FactoryPartEvent"}}},
        {"ScoopStarted", {{"type", "VoidEvent"}}},
        {"BallFinished", {{"type", "VoidEvent"}}},
        {"BallSkipped", {{"type", "VoidEvent"}}},
        {"NotReady", {{"type", "VoidEvent"}}},
        {"BallPressed", {{"type", "BoolEvent"}}},
        {"Progress", {{"type", "FloatEvent"}}},
        {"BallFell", {{"type", "VoidEvent"}}},
        {"PartDone", {{"type", "VoidEvent"}}},
        {"CurrentPart", var(0)},
        {"Parts", {{"type", "FactoryPartSet"}}},
        {"HolderTime", var(times.holder)},
        {"DownTime", var(times.down)},
        {"UpTime", var(times.up)},
        {"WaitTime", var(times.wait)},
        {"ScoopTime", var(times.scoop)},
        {"Squash",
         {{"type", "AnimationClip"},
          {"length", 0.5},
          {"curves",
           json::array({{{"path", "Body"},
                         {"property", "localScale.y"},
                         {"keys", json::array({json::array({0, 2}), json::array({0.5, 1})})}}})}}}};
    // One response of a listener: the object's path, the component on it and the operation to call
    // there.
    auto call = [](const char* object, const char* component, const char* op) {
      return json{{"object", object}, {"component", component}, {"call", op}};
    };
    // An object with a single listener component. The type must fit the channel's payload, as a
    // BoolListener does for the bool of "BallPressed".
    auto listener = [](const char* name, const char* type, const char* channel, json responses) {
      return json{
          {"name", name},
          {"components",
           json::array(
               {{{"type", type}, {"_channel", channel}, {"_responses", std::move(responses)}}})}};
    };
    // Turns {time, value} pairs into a curve. The press curves run from 0 to 1 and are stretched
    // over the phase's time, so changing a time in PressTimes needs no change to the keys.
    auto keys = [](std::vector<std::vector<float>> k) { return json{{"keys", k}}; };
    // The positions and curve ends must agree. The ball starts at z -3 with the holder, and both
    // carry curves end at 0, under the head. Pressed, its centre is at 0.625 and its collider 1.25
    // high, so its bottom stays at 0 and its top is at 1.25, where the head's curve ends. The
    // floor's top is at -10, far enough down that a scooped ball spends several frames falling.
    json objects = json::array({
        {{"name", "Floor"},
         {"position", {0, -10.5, 0}},
         {"components",
          json::array({{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}, {{"type", "Floor"}}})}},
        {{"name", "Line"},
         {"components",
          json::array({{{"type", "FactoryController"},
                        {"_factoryParts", {"Line/Ball0"}},
                        {"_factoryPartSet", "Parts"},
                        {"_curPart", "CurrentPart"},
                        {"_moveOffset", {{"_useConstant", true}, {"_constant", 3}}},
                        {"_moveDuration", {{"_useConstant", true}, {"_constant", 0.25}}},
                        {"_moveWaitTime", {{"_useConstant", true}, {"_constant", 0}}},
                        {"_onMovingPartsDone", "PartDone"}}})},
         {"children",
          json::array(
              {{{"name", "Ball0"},
                {"position", {0, 1, -3}},
                {"components",
                 json::array(
                     {{{"type", "FactoryPart"},
                       {"_index", 0},
                       {"_curPart", "CurrentPart"},
                       {"_onFactoryPartPublished", "BallPublished"}},
                      {{"type", "RigidBody"}, {"isKinematic", true}},
                      {{"type", "BoxCollider"}, {"size", {2, 2, 2}}},
                      {{"type", "Ball"},
                       {"_onBallFell", "BallFell"},
                       {"_onFactoryPartDone", "PartDone"},
                       {"_forceBooster", {0, 6, 0}}},
                      {{"type", "Animator"},
                       {"parameters", {{"Pressing", false}}},
                       {"states",
                        json::array(
                            {{{"name", "Idle"},
                              {"transitions",
                               json::array({{{"to", "Squash"}, {"when", {{"Pressing", true}}}}})}},
                             {{"name", "Squash"},
                              {"clip", "Squash"},
                              {"transitions",
                               json::array(
                                   {{{"to", "Idle"}, {"when", {{"Pressing", false}}}}})}}})}}})},
                {"children", json::array({{{"name", "Body"}, {"scale", {2, 2, 2}}}})}}})}},
        {{"name", "Station"},
         {"children", json::array({{{"name", "Holder"}, {"position", {0, 0, -3}}},
                                   {{"name", "Head"}, {"position", {0, 4, 0}}},
                                   {{"name", "Scoop"}, {"position", {-3, 1, 0.5}}}})}},
        {{"name", "Press"},
         {"components",
          json::array({{{"type", "Press"},
                        {"_holder", "Station/Holder"},
                        {"_press", "Station/Head"},
                        {"_scoop", "Station/Scoop"},
                        {"_holderMovement", keys({{0, -3}, {1, 0}})},
                        {"_pressMovement", keys({{0, 4}, {1, 1.25f}})},
                        {"_scoopMovement", keys({{0, -3}, {1, 0.5f}})},
                        {"_scoopBack", keys({{0, 0.5f}, {1, -3}})},
                        {"_ballPressMovement", keys({{0, 1}, {0.5f, 0.8f}, {1, 0.625f}})},
                        {"_ballHolderMovement", keys({{0, -3}, {1, 0}})},
                        {"_ballColliderHeight", keys({{0, 2}, {1, 1.25f}})},
                        {"_holderMoveTime", "HolderTime"},
                        {"_pressMoveDownTime", "DownTime"},
                        {"_pressMoveUpTime", "UpTime"},
                        {"_waitForInputTime", "WaitTime"},
                        {"_scoopMoveTime", "ScoopTime"},
                        {"_onCurrentBallRequested", "BallRequested"},
                        {"_onScoopStarted", "ScoopStarted"},
                        {"_onBallFinished", "BallFinished"},
                        {"_onBallPressed", "BallPressed"},
                        {"_onBallPressProgressChanged", "Progress"},
                        {"_onBallSkipped", "BallSkipped"},
                        {"_onNotReady", "NotReady"}}})}},
        listener("OnRequested", "VoidListener", "BallRequested",
                 json::array({call("Line/Ball0", "FactoryPart", "PublishSelf")})),
        listener("OnPublished", "FactoryPartListener", "BallPublished",
                 json::array({call("Press", "Press", "SetBall")})),
        listener("OnPressed", "BoolListener", "BallPressed",
                 json::array({call("Line/Ball0", "Ball", "SetPressAnimation")})),
        listener("OnScoop", "VoidListener", "ScoopStarted",
                 json::array({call("Line/Ball0", "Ball", "EnablePhysicality")})),
    });
    // Moved from the by-value parameter, which is not used again.
    for (auto& o : extra) objects.push_back(std::move(o));
    testsupport::DataDir data;
    data.Game(R"({"boot": "Test"})").Assets("test", assets.dump()).Scene("Test", objects.dump());
    return data;
  }

  // Must stay declared before engine_: members are built in this order, and the engine is
  // constructed from the data.
  testsupport::DataDir data_;
  testsupport::TestEngine engine_;
};
