#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationBinding.h"
#include "platform/animation/AnimationClip.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Handle.h"

namespace platform {

// Plays one state at a time, each with a clip, and moves between states on bool parameters,
// triggers and the end of a clip. Parameters and triggers are reached by name or by the
// handle StringToHash gives for the name. Playback advances by game time times the speed, so
// a speed of 0 freezes the pose where it stands.
class Animator : public Component {
 public:
  static void Describe(TypeBuilder<Animator>& t);
  // Data errors for a call's trigger or state the animator does not declare.
  static void CheckTrigger(const Animator& self, const std::string& trigger, LoadContext& ctx);
  static void CheckState(const Animator& self, const std::string& state, LoadContext& ctx);

  // The handle of a parameter or trigger name.
  static int StringToHash(std::string_view name);

  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Whether data declares a trigger (or a bool parameter) of that name; a state of that name.
  bool HasParameter(std::string_view name, bool trigger) const;
  bool HasState(std::string_view name) const;

  // Enters a state by name at its start.
  void Play(const std::string& state);
  const std::string& CurrentState() const;
  // Seconds played in the current state (before wrapping).
  float StateTime() const { return stateTime_; }

  // Advances by this much game time: transitions first, then the current state's clip.
  void Advance(float deltaTime);

  struct Condition {
    int hash = 0;
    bool value = true;
    std::string name;  // as the data wrote it, for messages
  };
  struct Transition {
    std::string to;
    std::vector<Condition> when;
    std::string trigger;     // empty: none
    float exitTime = -1;     // fraction of the clip played; below 0: none
    std::size_t target = 0;  // index of `to`, resolved on creation
  };
  struct State {
    std::string name;
    Handle<AnimationClip> clip;
    float speed = 1;
    std::vector<Transition> transitions;
  };

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  struct Parameter {
    std::string name;
    int hash = 0;
    bool value = false;
    bool isTrigger = false;
  };

  // Names of states, parameters and triggers, checked when the data is loaded.
  static void CheckSettings(const Animator& self, LoadContext& ctx);
  static void ReadParameters(Animator& self, const nlohmann::json& value, LoadContext& ctx);
  static void ReadTriggers(Animator& self, const nlohmann::json& value, LoadContext& ctx);
  static void ReadStates(Animator& self, const nlohmann::json& value, LoadContext& ctx);
  static void ReadAnyState(Animator& self, const nlohmann::json& value, LoadContext& ctx);
  static Transition ReadTransition(const nlohmann::json& value, LoadContext& ctx);

  Parameter& Find(int hash, bool trigger);
  const Parameter* FindParameter(int hash) const;
  bool Holds(const Transition& t) const;
  void Enter(std::size_t state);
  void Resolve(Transition& t) const;

  std::vector<Parameter> parameters_;
  float speed_ = 1;
  std::vector<State> states_;
  std::vector<Transition> anyState_;
  std::string defaultState_;
  std::size_t current_ = 0;
  float stateTime_ = 0;
  bool entered_ = false;
  AnimationBinding binding_;
};

}  // namespace platform
