#pragma once

// One animated object, "Toy", with a child "Body", and two clips: "Grow" raises Body's scale y
// from 1 to 3 over 1 s and holds; "Bob" moves Body's y from 0 to 1 and back over 1 s, looping.
// Runs at 1/64 s a frame so sums of frame times are exact.

#include <string>

#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

class AnimationTestScene {
 public:
  static constexpr float kDt = 1.0f / 64.0f;

  // `component` is the JSON of the component on Toy.
  explicit AnimationTestScene(const std::string& component)
      : data_(Make(component)), engine_(data_, "Test") {}

  testsupport::TestEngine& Engine() { return engine_; }
  platform::SceneObject& Toy() { return engine_.Object("Toy"); }
  template <class T>
  T& Get() {
    return *Toy().GetComponent<T>();
  }
  float Height() { return engine_.Object("Toy/Body").GetTransform().LocalScale().y; }
  float Bob() { return engine_.Object("Toy/Body").GetTransform().LocalPosition().y; }
  void Run(int frames) { engine_.RunFrames(frames, kDt); }

 private:
  static testsupport::DataDir Make(const std::string& component) {
    testsupport::DataDir data;
    data.Game(R"({"boot": "Test"})")
        .Assets("clips", R"({
          "Grow": {"type": "AnimationClip", "length": 1, "curves": [
            {"path": "Body", "property": "localScale.y", "keys": [[0, 1], [1, 3]]}]},
          "Bob": {"type": "AnimationClip", "length": 1, "loop": true, "curves": [
            {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}]}
        })")
        .Scene("Test", R"([{"name": "Toy", "components": [)" + component +
                           R"(], "children": [{"name": "Body"}]}])");
    return data;
  }

  testsupport::DataDir data_;
  testsupport::TestEngine engine_;
};
