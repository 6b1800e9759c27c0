#include "platform/data/ResponseList.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/Boundary.h"
#include "platform/object/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace platform {

namespace {

// "CheckLevelProgress(bool)" -> name and the spelled-out parameter, if any.
struct CallName {
  std::string name;
  bool hasSignature = false;
  std::string signature;
};

CallName ParseCallName(const std::string& text) {
  CallName out;
  const auto open = text.find('(');
  if (open == std::string::npos || text.back() != ')') {
    out.name = text;
    return out;
  }
  out.name = text.substr(0, open);
  out.hasSignature = true;
  out.signature = text.substr(open + 1, text.size() - open - 2);
  return out;
}

bool SignatureMatches(const Param& p, const std::string& sig) {
  if (sig.empty()) return p.kind == ParamKind::None;
  if (sig == "bool") return p.kind == ParamKind::Bool;
  if (sig == "int") return p.kind == ParamKind::Int;
  if (sig == "float") return p.kind == ParamKind::Float;
  if (sig == "string") return p.kind == ParamKind::String;
  if (sig == "Vector3") return p.kind == ParamKind::Vector3;
  if (sig == "object") return p.kind == ParamKind::Object && p.objectType == typeid(Tracked);
  return p.kind == ParamKind::Object && TypeRegistry::Instance().NameOf(p.objectType) == sig;
}

bool ArgMatches(const Param& p, const nlohmann::json& arg, bool exactKindOnly) {
  switch (p.kind) {
    case ParamKind::Bool:
      return arg.is_boolean();
    case ParamKind::Int:
      return arg.is_number_integer();
    case ParamKind::Float:
      return exactKindOnly ? false : arg.is_number();
    case ParamKind::String:
      return arg.is_string();
    case ParamKind::Vector3:
      return arg.is_array();
    case ParamKind::Object:
      // A string names an object only when no form takes the string itself.
      return exactKindOnly ? false : (arg.is_string() || arg.is_null());
    case ParamKind::None:
      return false;
  }
  return false;
}

bool PayloadMatches(const Param& op, const Param& payload) {
  if (op.kind != payload.kind) return false;
  if (op.kind != ParamKind::Object) return true;
  return op.objectType == typeid(Tracked) || op.objectType == payload.objectType;
}

std::string Spell(const Param& p) {
  if (p.kind == ParamKind::Object)
    return p.objectType == typeid(Tracked) ? "object"
                                           : TypeRegistry::Instance().NameOf(p.objectType);
  return ParamKindName(p.kind);
}

Value ReadArg(const nlohmann::json& arg, const Param& p, LoadContext& ctx) {
  switch (p.kind) {
    case ParamKind::Bool: {
      bool b = false;
      FieldCodec<bool>::Read(arg, b, ctx);
      return b;
    }
    case ParamKind::Int: {
      int i = 0;
      FieldCodec<int>::Read(arg, i, ctx);
      return i;
    }
    case ParamKind::Float: {
      float f = 0;
      FieldCodec<float>::Read(arg, f, ctx);
      return f;
    }
    case ParamKind::String: {
      std::string s;
      FieldCodec<std::string>::Read(arg, s, ctx);
      return s;
    }
    case ParamKind::Vector3: {
      Vector3 v;
      FieldCodec<Vector3>::Read(arg, v, ctx);
      return v;
    }
    case ParamKind::Object: {
      if (arg.is_null()) return Handle<Tracked>();
      detail::ExpectKind(arg, arg.is_string(), "an object path or shared asset name", ctx);
      const auto& name = arg.get_ref<const std::string&>();
      if (Asset* asset = ctx.FindAsset(name)) return Handle<Tracked>(asset);
      SceneObject* object = ctx.FindObject(name);
      if (!object) ctx.Fail("no object at path or shared asset named \"" + name + "\"");
      if (p.objectType == typeid(Tracked)) return Handle<Tracked>(object);
      // A subclass of the parameter's class will do, as it would for a call from code.
      const TypeInfo* wanted = TypeRegistry::Instance().Find(p.objectType);
      for (const auto& c : object->Components())
        if (wanted ? wanted->isInstance(*c) : std::type_index(typeid(*c)) == p.objectType)
          return Handle<Tracked>(c.get());
      ctx.Fail("object \"" + name + "\" has no " + Spell(p) + " component");
    }
    case ParamKind::None:
      break;
  }
  return std::monostate{};
}

}  // namespace

std::string SpelledForm(const OperationInfo& op) {
  return op.name + "(" + Spell(op.param) + ")";
}

void ResponseListBase::Load(const nlohmann::json& j, LoadContext& ctx, const Param& payload) {
  calls_.clear();
  site_ = ctx.Site();
  detail::ExpectKind(j, j.is_array(), "a list of calls", ctx);
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    const auto& call = j[i];
    detail::ExpectKind(call, call.is_object(), "a call {\"object\" or \"asset\", \"call\"}", ctx);
    for (const auto& [key, value] : call.items()) {
      if (key != "object" && key != "component" && key != "asset" && key != "call" &&
          key != "arg") {
        auto keyScope = ctx.Enter(key);
        ctx.Fail("unknown key \"" + key + "\" in a call");
      }
    }
    if (!call.contains("call")) ctx.Fail("a call needs \"call\": the operation's name");
    std::string callText;
    {
      auto keyScope = ctx.Enter("call");
      FieldCodec<std::string>::Read(call["call"], callText, ctx);
    }
    const CallName name = ParseCallName(callText);

    Tracked* target = nullptr;
    const TypeInfo* type = nullptr;
    std::string targetName;
    if (call.contains("asset")) {
      auto keyScope = ctx.Enter("asset");
      Asset* asset = detail::ResolveAsset(call["asset"], ctx);
      target = asset;
      type = &asset->Type();
      targetName = "shared asset \"" + asset->Name() + "\" (" + asset->TypeName() + ")";
    } else if (call.contains("object")) {
      SceneObject* object = nullptr;
      {
        auto keyScope = ctx.Enter("object");
        object = detail::ResolveObject(call["object"], ctx);
      }
      if (call.contains("component")) {
        auto compScope = ctx.Enter("component");
        std::string typeName;
        FieldCodec<std::string>::Read(call["component"], typeName, ctx);
        const TypeInfo* wanted = TypeRegistry::Instance().Find(typeName);
        if (!wanted || wanted->kind != TypeInfo::Kind::Component)
          ctx.Fail("unknown component type \"" + typeName + "\"");
        for (const auto& c : object->Components()) {
          if (wanted->isInstance(*c)) {
            target = c.get();
            type = &c->Type();
            break;
          }
        }
        if (!target)
          ctx.Fail("object \"" + object->Path() + "\" has no " + typeName + " component");
        targetName = typeName + " on \"" + object->Path() + "\"";
      } else {
        const TypeInfo* objectType = TypeRegistry::Instance().Find(typeid(SceneObject));
        if (!objectType->FindOperations(name.name).empty()) {
          target = object;
          type = objectType;
        } else {
          for (const auto& c : object->Components()) {
            if (!c->Type().FindOperations(name.name).empty()) {
              target = c.get();
              type = &c->Type();
              break;
            }
          }
        }
        if (!target) {
          auto callScope = ctx.Enter("call");
          ctx.Fail("no operation \"" + name.name + "\" on object \"" + object->Path() +
                   "\" or its components");
        }
        targetName = "\"" + object->Path() + "\"";
      }
    } else {
      ctx.Fail("a call needs \"object\" or \"asset\": whose operation it calls");
    }

    const auto candidates = type->FindOperations(name.name);
    auto callScope = ctx.Enter("call");
    if (candidates.empty()) ctx.Fail("unknown operation \"" + name.name + "\" of " + targetName);

    const OperationInfo* chosen = nullptr;
    const bool hasArg = call.contains("arg");
    if (name.hasSignature) {
      for (const auto* op : candidates)
        if (SignatureMatches(op->param, name.signature)) chosen = op;
    } else if (hasArg) {
      for (bool exactKindOnly : {true, false}) {
        for (const auto* op : candidates)
          if (!chosen && ArgMatches(op->param, call["arg"], exactKindOnly)) chosen = op;
      }
    } else {
      for (const auto* op : candidates)
        if (!chosen && payload.kind != ParamKind::None && PayloadMatches(op->param, payload))
          chosen = op;
      for (const auto* op : candidates)
        if (!chosen && op->param.kind == ParamKind::None) chosen = op;
    }
    if (!chosen) {
      std::string forms;
      for (const auto* op : candidates) forms += " " + SpelledForm(*op);
      std::string why = name.hasSignature ? "no form \"" + callText + "\""
                        : hasArg
                            ? "no form takes the argument " + LoadContext::Describe(call["arg"])
                        : payload.kind == ParamKind::None
                            ? std::string("every form needs an argument and the list passes none")
                            : "no form takes the list's payload (" + Spell(payload) + ")";
      ctx.Fail(why + "; " + targetName + " has" + forms);
    }
    if (!hasArg && chosen->param.kind != ParamKind::None && payload.kind == ParamKind::None)
      ctx.Fail("\"" + callText + "\" needs an argument: add \"arg\"");

    Call made;
    made.target = Handle<Tracked>(target);
    made.target.SetSite(std::make_shared<const std::string>("call " + std::to_string(i) + " (" +
                                                            callText + " of " + targetName + ")"));
    made.operation = chosen;
    made.hasArg = hasArg;
    if (hasArg) {
      auto argScope = ctx.Enter("arg");
      made.arg = ReadArg(call["arg"], chosen->param, ctx);
    }
    calls_.push_back(std::move(made));
  }
}

void ResponseListBase::InvokeWith(const Value& payload) const {
  const NestingLimit::Entry entry(nesting_);
  if (!entry.Entered()) {
    if (entry.FirstRefusal())
      Log::Error("ResponseList: the responses of " + (site_ ? *site_ : std::string("a list")) +
                 " ran inside their own run " + std::to_string(NestingLimit::kMaxDepth) +
                 " deep, so one of them sets the list off again without end; that run and the "
                 "nested ones after it are dropped");
    return;
  }
  for (const Call& call : calls_) {
    // Each call is a boundary of its own: a failing one is one error line and the list goes on.
    Guard([&] {
      Tracked& target = *call.target;
      if (call.hasArg)
        call.operation->invoke(target, call.arg);
      else if (call.operation->param.kind == ParamKind::None)
        call.operation->invoke(target, std::monostate{});
      else
        call.operation->invoke(target, payload);
    });
  }
}

const char* ParamKindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::None:
      return "";
    case ParamKind::Bool:
      return "bool";
    case ParamKind::Int:
      return "int";
    case ParamKind::Float:
      return "float";
    case ParamKind::String:
      return "string";
    case ParamKind::Vector3:
      return "Vector3";
    case ParamKind::Object:
      return "object";
  }
  return "";
}

}  // namespace platform
