#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/NestingLimit.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Handle.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/Value.h"

namespace platform {

// An ordered list of calls configured in scene data; each calls one operation of a component,
// a shared asset or a scene object, with the payload, a fixed argument, or nothing.
class ResponseListBase {
 public:
  struct Call {
    Handle<Tracked> target;
    const OperationInfo* operation = nullptr;
    bool hasArg = false;
    Value arg;
  };

  // Reads the calls; `payload` is what the list's invoker passes.
  void Load(const nlohmann::json& j, LoadContext& ctx, const Param& payload);
  void Add(Call call) { calls_.push_back(std::move(call)); }
  // Whose list it is, for messages: "Button on 'Menu/Start', field 'onClick'".
  void SetSite(std::shared_ptr<const std::string> site) { site_ = std::move(site); }
  bool Empty() const { return calls_.empty(); }
  std::size_t Size() const { return calls_.size(); }
  // The calls as loaded, for checks of what a list reaches.
  const std::vector<Call>& Calls() const { return calls_; }

 protected:
  void InvokeWith(const Value& payload) const;

 private:
  std::vector<Call> calls_;
  std::shared_ptr<const std::string> site_;
  // A call may run this very list again (a button clicking itself).
  mutable NestingLimit nesting_;
};

// An operation's spelled-out form as "call" accepts it: "SetText(string)", "Raise()".
std::string SpelledForm(const OperationInfo& op);

// A call's text: "CheckLevelProgress(bool)" is the name and the spelled-out parameter,
// "Raise" the name alone.
struct CallName {
  std::string name;
  std::optional<std::string> signature;
};
CallName ParseCall(const std::string& text);

// Which of the forms of one operation (in the order the type declares them) a call runs:
// 1. with a spelled-out parameter, the form spelled so;
// 2. else, with a fixed argument, the first form of the argument's own kind (bool, whole
//    number for int, string, list for Vector3), failing that the first that converts it (any
//    number for float, a name or null for an object);
// 3. else, the first form that takes the list's payload (of its kind; an object form of the
//    payload's own class or of any object), failing that the one without a parameter.
// nullptr when none does.
const OperationInfo* ChooseForm(std::span<const OperationInfo* const> forms, const CallName& call,
                                const nlohmann::json* arg, const Param& payload);

template <class T>
Param PayloadParam() {
  if constexpr (std::is_same_v<T, Void>)
    return {ParamKind::None};
  else if constexpr (requires { typename T::element_type; }) {
    return ParamOf<typename T::element_type*>();
  } else {
    return ParamOf<T>();
  }
}

template <class T>
Value PayloadValue(const T& payload) {
  if constexpr (std::is_same_v<T, Void>)
    return std::monostate{};
  else if constexpr (requires { typename T::element_type; })
    return Handle<Tracked>(payload.Get());
  else
    return payload;
}

template <class T>
class ResponseList : public ResponseListBase {
 public:
  void Invoke(const T& payload) const { InvokeWith(PayloadValue(payload)); }
  void Invoke() const requires std::is_same_v<T, Void> { InvokeWith(std::monostate{}); }
};

template <class T>
struct FieldCodec<ResponseList<T>> {
  static void Read(const nlohmann::json& j, ResponseList<T>& out, LoadContext& ctx) {
    out.Load(j, ctx, PayloadParam<T>());
  }
  static nlohmann::json Schema() {
    auto s = schema::Typed({"array"}, "a response list: calls run in order");
    s["items"] = schema::Ref("call");
    return s;
  }
};

}  // namespace platform
