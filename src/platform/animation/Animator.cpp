/*
 * Runs a state machine over animation clips, set up from data. The Read functions fill the states,
 * their transitions and one shared list of bools and triggers; CheckSettings tries the names while
 * loading, and OnCreate resolves them again and stores the target states as indexes. From then on
 * a frame goes through Advance, which takes at most one transition, moves the state's time on and
 * samples its clip. Advance relies on those indexes and does nothing until Enter has been called.
 */
#include "platform/animation/Animator.h"

#include <cstdint>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

namespace platform {

TF_REGISTER_COMPONENT(Animator);

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: stable across runs and builds, so handles may be kept in fields.
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    // The cast keeps a byte such as 0xC3 at 195 whether char is signed or not. Sign extension
    // would flip the upper 24 bits of the hash and make handles differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("parameters", &Animator::ReadParameters,
          {{"type", "object"},
           {"additionalProperties", {{"type", "boolean"}}},
           {"description", "bool parameters by name, with their defaults"}})
      .Explain("the bool parameters transitions test, each with its value at the start");
  t.Field("triggers", &Animator::ReadTriggers,
          {{"type", "array"}, {"items", {{"type", "string"}}}, {"description", "trigger names"}})
      .Explain("the triggers transitions wait for: set by SetTrigger, used up by the transition");
  t.Field("speed", &Animator::speed_)
      .Explain("the playback speed of every state; 0 freezes the pose where it stands",
               "times game time");
  t.Field("states", &Animator::ReadStates,
          schema::Typed({"array"}, "states: {\"name\", \"clip\", \"speed\", \"transitions\"}"))
      .Explain("the states, each playing a clip, with the transitions that leave it");
  t.Field("anyState", &Animator::ReadAnyState, schema::Typed({"array"}, "a list of transitions"))
      .Explain("transitions tested from every state");
  t.Field("defaultState", &Animator::defaultState_)
      .Explain("the state it starts in; empty: the first of states");
  t.Check(&Animator::CheckSettings);
  t.Operation("SetTrigger",
              static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger))
      .CheckArgument(&Animator::CheckTrigger);
  t.Operation("ResetTrigger",
              static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger))
      .CheckArgument(&Animator::CheckTrigger);
  t.Operation("SetSpeed", &Animator::SetSpeed);
  t.Operation("Play", &Animator::Play).CheckArgument(&Animator::CheckState);
}

// ---- data ----

void Animator::ReadParameters(Animator& self, const nlohmann::json& value, LoadContext& ctx) {
  detail::ExpectKind(value, value.is_object(), "an object {\"name\": default bool}", ctx);
  // Bools and triggers share parameters_, so each reader removes only its own kind before adding.
  // The two keys can then be read in either order, and reading one again replaces its old entries.
  std::erase_if(self.parameters_, [](const Parameter& p) { return !p.isTrigger; });
  for (const auto& [name, init] : value.items()) {
    auto scope = ctx.Enter(name);
    Parameter p{name, StringToHash(name), false, false};
    FieldCodec<bool>::Read(init, p.value, ctx);
    self.parameters_.push_back(std::move(p));
  }
}

void Animator::ReadTriggers(Animator& self, const nlohmann::json& value, LoadContext& ctx) {
  std::vector<std::string> names;
  FieldCodec<std::vector<std::string>>::Read(value, names, ctx);
  std::erase_if(self.parameters_, [](const Parameter& p) { return p.isTrigger; });
  for (auto& name : names) {
    // Hashed first, because the next line moves the name away.
    const int hash = StringToHash(name);
    self.parameters_.push_back(Parameter{std::move(name), hash, false, true});
  }
}

// Builds a transition that holds names only: target stays 0 until Resolve finds the state, which
// may come later in the list than the one being read.
Animator::Transition Animator::ReadTransition(const nlohmann::json& value, LoadContext& ctx) {
  detail::ExpectKind(value, value.is_object(),
                     "a transition {\"to\", \"when\", \"trigger\", \"exitTime\"}", ctx);
  Transition t;
  for (const auto& [key, field] : value.items()) {
    auto scope = ctx.Enter(key);
    if (key == "to") {
      FieldCodec<std::string>::Read(field, t.to, ctx);
    } else if (key == "when") {
      detail::ExpectKind(field, field.is_object(), "an object {\"parameter\": bool}", ctx);
      for (const auto& [name, wanted] : field.items()) {
        auto inner = ctx.Enter(name);
        Condition c{StringToHash(name), true, name};
        FieldCodec<bool>::Read(wanted, c.value, ctx);
        t.when.push_back(c);
      }
    } else if (key == "trigger") {
      FieldCodec<std::string>::Read(field, t.trigger, ctx);
    } else if (key == "exitTime") {
      FieldCodec<float>::Read(field, t.exitTime, ctx);
    } else {
      ctx.Fail("unknown key \"" + key +
               "\" in a transition (expected to, when, trigger, exitTime)");
    }
  }
  if (t.to.empty()) ctx.Fail("a transition needs the state it goes \"to\"");
  // An exitTime counts as given from 0 up, since its default of -1 means none. A transition with
  // "to" and an exitTime of 0 therefore passes, while one with only "to" is an error: it would
  // hold at every test.
  if (t.when.empty() && t.trigger.empty() && t.exitTime < 0)
    ctx.Fail("a transition needs a \"when\", a \"trigger\" or an \"exitTime\"");
  return t;
}

void Animator::ReadStates(Animator& self, const nlohmann::json& value, LoadContext& ctx) {
  detail::ExpectKind(value, value.is_array(), "a list of states", ctx);
  self.states_.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = ctx.Enter(i);
    const auto& entry = value[i];
    detail::ExpectKind(entry, entry.is_object(), "a state {\"name\", \"clip\", \"transitions\"}",
                       ctx);
    State state;
    for (const auto& [key, field] : entry.items()) {
      auto keyScope = ctx.Enter(key);
      if (key == "name") {
        FieldCodec<std::string>::Read(field, state.name, ctx);
      } else if (key == "clip") {
        FieldCodec<Handle<AnimationClip>>::Read(field, state.clip, ctx);
      } else if (key == "speed") {
        FieldCodec<float>::Read(field, state.speed, ctx);
      } else if (key == "transitions") {
        detail::ExpectKind(field, field.is_array(), "a list of transitions", ctx);
        for (std::size_t j = 0; j < field.size(); ++j) {
          auto inner = ctx.Enter(j);
          state.transitions.push_back(ReadTransition(field[j], ctx));
        }
      } else {
        ctx.Fail("unknown key \"" + key +
                 "\" in a state (expected name, clip, speed, transitions)");
      }
    }
    if (state.name.empty()) ctx.Fail("a state needs a \"name\"");
    // Compared before the state is added, so it can't match itself. Names must be unique because
    // Resolve and Play stop at the first match.
    for (const auto& other : self.states_)
      if (other.name == state.name) ctx.Fail("two states are named \"" + state.name + "\"");
    self.states_.push_back(std::move(state));
  }
}

void Animator::ReadAnyState(Animator& self, const nlohmann::json& value, LoadContext& ctx) {
  detail::ExpectKind(value, value.is_array(), "a list of transitions", ctx);
  self.anyState_.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = ctx.Enter(i);
    self.anyState_.push_back(ReadTransition(value[i], ctx));
  }
}

void Animator::CheckSettings(const Animator& self, LoadContext& ctx) {
  // Without states an animator does nothing, and its creation resolves nothing either.
  if (self.states_.empty()) return;
  // Takes the transition by value: self is const here, and the index Resolve writes goes into a
  // copy that is dropped. Only the exception matters, which becomes a data error in the scope the
  // caller has entered.
  auto resolve = [&self, &ctx](Transition t) {
    try {
      self.Resolve(t);
    } catch (const std::invalid_argument& e) {
      ctx.Fail(e.what());
    }
  };
  {
    auto states = ctx.Enter("states");
    for (std::size_t i = 0; i < self.states_.size(); ++i) {
      auto state = ctx.Enter(i);
      auto transitions = ctx.Enter("transitions");
      for (std::size_t j = 0; j < self.states_[i].transitions.size(); ++j) {
        auto transition = ctx.Enter(j);
        resolve(self.states_[i].transitions[j]);
      }
    }
  }
  {
    auto anyState = ctx.Enter("anyState");
    for (std::size_t i = 0; i < self.anyState_.size(); ++i) {
      auto transition = ctx.Enter(i);
      resolve(self.anyState_[i]);
    }
  }
  if (!self.defaultState_.empty()) {
    auto scope = ctx.Enter("defaultState");
    // The default state borrows Resolve's name lookup through a transition without conditions, so
    // only `to` is checked.
    Transition probe;
    probe.to = self.defaultState_;
    resolve(probe);
  }
}

// ---- parameters ----

const Animator::Parameter* Animator::FindParameter(int hash) const {
  for (const auto& p : parameters_)
    if (p.hash == hash) return &p;
  return nullptr;
}

void Animator::CheckTrigger(const Animator& self, const std::string& trigger, LoadContext& ctx) {
  if (!self.HasParameter(trigger, true))
    ctx.Fail("the Animator on \"" + self.Object().Path() + "\" has no trigger \"" + trigger +
             "\" in its triggers");
}

void Animator::CheckState(const Animator& self, const std::string& state, LoadContext& ctx) {
  if (!self.HasState(state))
    ctx.Fail("the Animator on \"" + self.Object().Path() + "\" has no state named \"" + state +
             "\"");
}

bool Animator::HasParameter(std::string_view name, bool trigger) const {
  const int hash = StringToHash(name);
  for (const auto& p : parameters_)
    if (p.hash == hash && p.isTrigger == trigger) return true;
  return false;
}

bool Animator::HasState(std::string_view name) const {
  for (const auto& state : states_)
    if (state.name == name) return true;
  return false;
}

// Throws for an unknown handle or one of the other kind, so the setters can write straight through
// the result. The reference points into parameters_ and must not be kept across changes to that
// vector.
Animator::Parameter& Animator::Find(int hash, bool trigger) {
  for (auto& p : parameters_)
    if (p.hash == hash && p.isTrigger == trigger) return p;
  throw std::invalid_argument("the animator of " + Object().Path() + " has no " +
                              (trigger ? "trigger" : "bool parameter") + " with handle " +
                              std::to_string(hash));
}

void Animator::SetBool(int hash, bool value) {
  Find(hash, false).value = value;
}

// Unlike SetBool this doesn't throw: an undeclared handle, or one that belongs to a trigger, reads
// as false.
bool Animator::GetBool(int hash) const {
  const Parameter* p = FindParameter(hash);
  return p && !p->isTrigger && p->value;
}

void Animator::SetTrigger(int hash) {
  Find(hash, true).value = true;
}

void Animator::ResetTrigger(int hash) {
  Find(hash, true).value = false;
}

// ---- states ----

void Animator::Resolve(Transition& t) const {
  // The state, the bools and the trigger are all checked, but only the state is stored, as an
  // index into states_. That index is good only while states_ keeps its order.
  bool found = false;
  for (std::size_t i = 0; i < states_.size() && !found; ++i) {
    if (states_[i].name != t.to) continue;
    t.target = i;
    found = true;
  }
  if (!found) throw std::invalid_argument("no state named \"" + t.to + "\" to go to");
  for (const auto& c : t.when) {
    const Parameter* p = FindParameter(c.hash);
    if (!p || p->isTrigger)
      throw std::invalid_argument("a transition to \"" + t.to +
                                  "\" tests the undeclared bool parameter \"" + c.name + "\"");
  }
  if (!t.trigger.empty()) {
    const Parameter* p = FindParameter(StringToHash(t.trigger));
    if (!p || !p->isTrigger)
      throw std::invalid_argument("a transition to \"" + t.to +
                                  "\" waits for the undeclared trigger \"" + t.trigger + "\"");
  }
}

void Animator::OnCreate() {
  // Leaving here keeps entered_ false, which turns Advance into a no-op.
  if (states_.empty()) return;
  for (auto& state : states_)
    for (auto& t : state.transitions) Resolve(t);
  for (auto& t : anyState_) Resolve(t);
  std::size_t start = 0;
  if (!defaultState_.empty()) {
    Transition probe;
    probe.to = defaultState_;
    Resolve(probe);
    start = probe.target;
  }
  Enter(start);
  // A step of 0 seconds writes the first pose before any frame runs. It also tests transitions, so
  // a bool whose default already satisfies one moves the animator on at creation.
  Advance(0);
}

// Naming the current state restarts it. The pose isn't touched here: the next Advance writes it,
// and tests transitions before doing so.
void Animator::Play(const std::string& state) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name != state) continue;
    Enter(i);
    return;
  }
  throw std::invalid_argument("the animator of " + Object().Path() + " has no state named \"" +
                              state + "\"");
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  return entered_ && current_ < states_.size() ? states_[current_].name : none;
}

void Animator::Enter(std::size_t state) {
  current_ = state;
  stateTime_ = 0;
  entered_ = true;
}

// The parts must hold together: each bool in `when`, the trigger if one is named, and the exitTime
// if it is 0 or more. Nothing is changed here, so a trigger isn't used up by a transition that
// fails on another part.
bool Animator::Holds(const Transition& t) const {
  for (const auto& c : t.when) {
    const Parameter* p = FindParameter(c.hash);
    if (!p || p->value != c.value) return false;
  }
  if (!t.trigger.empty()) {
    const Parameter* p = FindParameter(StringToHash(t.trigger));
    if (!p || !p->value) return false;
  }
  if (t.exitTime >= 0) {
    const AnimationClip* clip = states_[current_].clip.Get();
    const float length = clip ? clip->Length() : 0;
    // stateTime_ is not wrapped, so exitTime can count loops: on a clip of 0.5 s an exitTime of 2
    // waits until stateTime_ reaches 1. With no clip, or a length of 0, the state counts as played
    // once, so an exitTime from 0 to 1 passes at once.
    const float played = length > 0 ? stateTime_ / length : 1;
    if (played < t.exitTime) return false;
  }
  return true;
}

void Animator::OnFrame() {
  Advance(GetEngine().DeltaTime());
}

void Animator::Advance(float deltaTime) {
  if (!entered_ || states_.empty()) return;
  const Transition* fire = nullptr;
  // These win over the current state's own transitions, and the first in the list that holds is
  // taken. One that leads to the current state is skipped; otherwise a bool that stays true would
  // re-enter the state on every call and keep its time near 0.
  for (const auto& t : anyState_)
    if (t.target != current_ && Holds(t)) {
      fire = &t;
      break;
    }
  if (!fire)
    for (const auto& t : states_[current_].transitions)
      if (Holds(t)) {
        fire = &t;
        break;
      }
  if (fire) {
    // Only the trigger of the transition taken is cleared. Others stay set until a transition uses
    // them or ResetTrigger is called.
    if (!fire->trigger.empty()) Find(StringToHash(fire->trigger), true).value = false;
    Enter(fire->target);
  }
  const State& state = states_[current_];
  // Runs after Enter, so a state entered in this call already plays the whole step. With deltaTime
  // 0.02, speed_ 0.5 and a state speed of 3, time moves on by 0.03. At speed_ 0 it stands still,
  // yet the transitions above are still tested.
  stateTime_ += deltaTime * speed_ * state.speed;
  if (const AnimationClip* clip = state.clip.Get()) binding_.Sample(*clip, Object(), stateTime_);
}

}  // namespace platform
