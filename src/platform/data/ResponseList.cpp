/*
 * Turns JSON lists of calls into resolved calls at load time and runs them when the list is
 * invoked. LoadCall takes a call through four steps: read its text, find the target, choose the
 * operation's form, read the fixed argument; a mistake found on the way is thrown with its place
 * in the file. Load first expands "*" in object paths into one call per child. InvokeWith then
 * walks the stored calls and hands each its fixed argument, the list's payload or nothing. A call
 * keeps a pointer to its operation's record, so those records must outlive the list.
 */
#include "platform/data/ResponseList.h"

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/Boundary.h"
#include "platform/base/Log.h"
#include "platform/object/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace platform {

namespace {

// Signatures in data are compared with this spelling and messages show it: "object" for a
// parameter that takes any Tracked, else the registered type name. A form without a parameter
// spells as the empty string.
std::string Spell(const Param& p) {
  if (p.kind == ParamKind::Object)
    return p.objectType == typeid(Tracked) ? "object"
                                           : TypeRegistry::Instance().NameOf(p.objectType);
  return ParamKindName(p.kind);
}

bool SignatureMatches(const Param& p, const std::string& sig) {
  return Spell(p) == sig;
}

// Whether a form takes a fixed argument: in the exact pass only a value of its own kind, in the
// loose pass also a number for a float form and a name (or null) for an object form.
bool ArgMatches(const Param& p, const nlohmann::json& arg, bool exactKindOnly) {
  switch (p.kind) {
    case ParamKind::Bool:
      return arg.is_boolean();
    case ParamKind::Int:
      return arg.is_number_integer();
    case ParamKind::Float:
      // With forms for int and float, 3 picks the int form in the exact pass; with a float form
      // alone, the loose pass gives it 3 just as it does 2.5.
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

// Object payloads are compared by exact type, without regard to base classes: a form fits when it
// names the payload's own type or takes any Tracked.
bool PayloadMatches(const Param& op, const Param& payload) {
  if (op.kind != payload.kind) return false;
  if (op.kind != ParamKind::Object) return true;
  return op.objectType == typeid(Tracked) || op.objectType == payload.objectType;
}

// Step 1: the call's keys and its text.
std::string ReadCallText(const nlohmann::json& call, LoadContext& ctx) {
  detail::ExpectKind(call, call.is_object(), "a call {\"object\" or \"asset\", \"call\"}", ctx);
  for (const auto& [key, value] : call.items()) {
    // Other keys are refused so that a misspelt "arg" is an error and not a call that runs without
    // its argument.
    if (key != "object" && key != "component" && key != "asset" && key != "call" && key != "arg") {
      auto keyScope = ctx.Enter(key);
      ctx.Fail("unknown key \"" + key + "\" in a call");
    }
  }
  if (!call.contains("call")) ctx.Fail("a call needs \"call\": the operation's name");
  std::string text;
  auto keyScope = ctx.Enter("call");
  FieldCodec<std::string>::Read(call["call"], text, ctx);
  return text;
}

// Whose operation a call runs, and how messages name it.
struct Target {
  Tracked* self = nullptr;
  const TypeInfo* type = nullptr;
  std::string name;
};

// Step 2: the target. A shared asset; an object's component of the named type; or, without a
// type, the object itself when it has the operation, else its first component that has it.
Target ResolveTarget(const nlohmann::json& call, const std::string& operation, LoadContext& ctx) {
  Target t;
  if (call.contains("asset")) {
    auto keyScope = ctx.Enter("asset");
    Asset* asset = detail::ResolveAsset(call["asset"], ctx);
    t.self = asset;
    t.type = &asset->Type();
    t.name = "shared asset \"" + asset->Name() + "\" (" + asset->TypeName() + ")";
    return t;
  }
  if (!call.contains("object"))
    ctx.Fail("a call needs \"object\" or \"asset\": whose operation it calls");
  SceneObject* object = nullptr;
  {
    auto keyScope = ctx.Enter("object");
    object = detail::ResolveObject(call["object"], ctx);
  }
  if (call.contains("component")) {
    auto keyScope = ctx.Enter("component");
    std::string typeName;
    FieldCodec<std::string>::Read(call["component"], typeName, ctx);
    const TypeInfo* wanted = TypeRegistry::Instance().Find(typeName);
    if (!wanted || wanted->kind != TypeInfo::Kind::Component)
      ctx.Fail("unknown component type \"" + typeName + "\"");
    Component& c = detail::ComponentOf(*object, wanted->isInstance, typeName, object->Path(), ctx);
    t.self = &c;
    // The type of the component found, not the one named, so operations are looked up on what the
    // object really holds.
    t.type = &c.Type();
    t.name = typeName + " on \"" + object->Path() + "\"";
    return t;
  }
  t.name = "\"" + object->Path() + "\"";
  const TypeInfo* objectType = TypeRegistry::Instance().Find(typeid(SceneObject));
  if (!objectType->FindOperations(operation).empty()) {
    t.self = object;
    t.type = objectType;
    return t;
  }
  for (const auto& c : object->Components()) {
    if (!c->Type().FindOperations(operation).empty()) {
      t.self = c.get();
      t.type = &c->Type();
      return t;
    }
  }
  // The operation's name is at fault here, not the object, so the error points at "call". Fail
  // does not return, so the function never ends without a target.
  auto keyScope = ctx.Enter("call");
  ctx.Fail("no operation \"" + operation + "\" on object \"" + object->Path() +
           "\" or its components");
}

// Step 4: the fixed argument, read as a setting of the chosen form's parameter.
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
      // null is an intended empty reference. For a string, shared assets are tried before object
      // paths, so a name that fits both means the asset.
      if (arg.is_null()) return Handle<Tracked>();
      detail::ExpectKind(arg, arg.is_string(), "an object path or shared asset name", ctx);
      const auto& name = arg.get_ref<const std::string&>();
      if (Asset* asset = ctx.FindAsset(name)) return Handle<Tracked>(asset);
      SceneObject* object = ctx.FindObject(name);
      if (!object) ctx.Fail("no object at path or shared asset named \"" + name + "\"");
      if (p.objectType == typeid(Tracked)) return Handle<Tracked>(object);
      return Handle<Tracked>(&detail::ComponentOf(*object, p.isA, Spell(p), name, ctx));
    }
    case ParamKind::None:
      break;
  }
  return std::monostate{};
}

ResponseListBase::Call LoadCall(const nlohmann::json& call, std::size_t index, LoadContext& ctx,
                                const Param& payload) {
  const std::string text = ReadCallText(call, ctx);
  const CallName name = ParseCall(text);
  const Target target = ResolveTarget(call, name.name, ctx);

  const nlohmann::json* arg = call.contains("arg") ? &call["arg"] : nullptr;
  const OperationInfo* chosen = nullptr;
  {
    auto callScope = ctx.Enter("call");
    const auto forms = target.type->FindOperations(name.name);
    // Only an asset or a named component can get here without a form; the search without a type
    // returns just targets that have the operation.
    if (forms.empty()) ctx.Fail("unknown operation \"" + name.name + "\" of " + target.name);
    chosen = ChooseForm(forms, name, arg, payload);
    if (!chosen) {
      std::string spelled;
      for (const auto* op : forms) spelled += " " + SpelledForm(*op);
      const std::string why =
          name.signature ? "no form \"" + text + "\""
          : arg          ? "no form takes the argument " + LoadContext::Describe(*arg)
          : payload.kind == ParamKind::None
              ? std::string("every form needs an argument and the list passes none")
              : "no form takes the list's payload (" + Spell(payload) + ")";
      ctx.Fail(why + "; " + target.name + " has" + spelled);
    }
    // Only a spelled signature leads here, such as "SetActive(bool)" with neither argument nor
    // payload: without a signature, ChooseForm picks a form with a parameter only for an argument
    // or a payload.
    if (!arg && chosen->param.kind != ParamKind::None && payload.kind == ParamKind::None)
      ctx.Fail("\"" + text + "\" needs an argument: add \"arg\"");
  }

  ResponseListBase::Call made;
  made.target = Handle<Tracked>(target.self);
  // Names the call in later errors, for example: call 2 (SetActive of "Door").
  made.target.SetSite(std::make_shared<const std::string>("call " + std::to_string(index) + " (" +
                                                          text + " of " + target.name + ")"));
  made.operation = chosen;
  made.hasArg = arg != nullptr;
  if (arg) {
    // This scope also covers the Defer below, which records the path, so a failed check is
    // reported at "arg" too. The lambda takes its own copy of the value, since this function's
    // local is gone when it runs.
    auto argScope = ctx.Enter("arg");
    made.arg = ReadArg(*arg, chosen->param, ctx);
    // The target may be a component whose settings come later in the file.
    if (chosen->checkArg)
      ctx.Defer([self = target.self, op = chosen, value = made.arg](LoadContext& c) {
        op->checkArg(*self, value, c);
      });
  }
  return made;
}

}  // namespace

// Splits "SetActive(bool)": the bracket is at 9 of 15 characters, so the signature is the 4
// characters from 10 on, "bool". "Play()" gives an empty signature, which asks for the form
// without a parameter; plain "Play" sets no signature and leaves the choice to ChooseForm.
CallName ParseCall(const std::string& text) {
  CallName out;
  const auto open = text.find('(');
  if (open == std::string::npos || text.back() != ')') {
    out.name = text;
    return out;
  }
  out.name = text.substr(0, open);
  out.signature = text.substr(open + 1, text.size() - open - 2);
  return out;
}

// Returns null when nothing fits, and LoadCall words the error. A signature decides alone, even
// beside an argument; an argument comes next, and the payload counts only when neither is given.
const OperationInfo* ChooseForm(std::span<const OperationInfo* const> forms, const CallName& call,
                                const nlohmann::json* arg, const Param& payload) {
  const OperationInfo* chosen = nullptr;
  if (call.signature) {
    for (const auto* op : forms)
      if (SignatureMatches(op->param, *call.signature)) chosen = op;
  } else if (arg) {
    for (bool exactKindOnly : {true, false}) {
      for (const auto* op : forms)
        if (!chosen && ArgMatches(op->param, *arg, exactKindOnly)) chosen = op;
    }
  } else {
    // The payload's form goes before the one without a parameter: with forms () and (bool), a bool
    // payload picks (bool), while an int payload falls back to () and is dropped when the call
    // runs.
    for (const auto* op : forms)
      if (!chosen && payload.kind != ParamKind::None && PayloadMatches(op->param, payload))
        chosen = op;
    for (const auto* op : forms)
      if (!chosen && op->param.kind == ParamKind::None) chosen = op;
  }
  return chosen;
}

std::string SpelledForm(const OperationInfo& op) {
  return op.name + "(" + Spell(op.param) + ")";
}

namespace {

// The object paths a call's "object" stands for: itself, or where a segment is "*", the path
// through each child of the object before it, in the children's order.
std::vector<std::string> ExpandObjectPath(const std::string& path, LoadContext& ctx) {
  std::size_t star = std::string::npos;
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t end = std::min(path.find('/', from), path.size());
    const std::string_view segment(path.data() + from, end - from);
    if (segment.find('*') != std::string_view::npos) {
      if (segment != "*") ctx.Fail("a \"*\" stands alone between slashes, not in \"" + path + "\"");
      if (star == std::string::npos) star = from;
    }
    from = end + 1;
  }
  if (star == std::string::npos) return {path};
  if (star == 0) ctx.Fail("a \"*\" stands for the children of an object: write its path first");
  --star;  // the slash before it
  const std::size_t after = star + 2;
  const std::string parentPath = path.substr(0, star);
  const std::string rest = path.substr(after);
  const SceneObject* parent = ctx.FindObject(parentPath);
  if (!parent) ctx.Fail("no object at path \"" + parentPath + "\"");
  if (parent->Children().empty()) ctx.Fail("\"" + parentPath + "\" has no children for \"*\"");
  std::vector<std::string> out;
  for (const auto& child : parent->Children())
    for (std::string& expanded : ExpandObjectPath(parentPath + "/" + child->Name() + rest, ctx))
      out.push_back(std::move(expanded));
  return out;
}

}  // namespace

void ResponseListBase::Load(const nlohmann::json& j, LoadContext& ctx, const Param& payload) {
  calls_.clear();
  // Taken before an index is entered, so it names the field that holds the list.
  site_ = ctx.Site();
  detail::ExpectKind(j, j.is_array(), "a list of calls", ctx);
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    const nlohmann::json& call = j[i];
    // A call without a string "object", or one that is no JSON object, goes to LoadCall unchanged,
    // which handles assets and reports the rest.
    const auto object = call.is_object() ? call.find("object") : call.end();
    if (object == call.end() || !object->is_string() ||
        object->get_ref<const std::string&>().find('*') == std::string::npos) {
      calls_.push_back(LoadCall(call, i, ctx, payload));
      continue;
    }
    std::vector<std::string> paths;
    {
      auto objectScope = ctx.Enter("object");
      paths = ExpandObjectPath(object->get<std::string>(), ctx);
    }
    // One call each, as if the list named every one of them in turn.
    for (const std::string& path : paths) {
      // A short-lived copy is enough, because what LoadCall returns keeps no pointer into the
      // JSON. The copies share index i, so messages name the entry as it stands in the file.
      nlohmann::json each = call;
      each["object"] = path;
      calls_.push_back(LoadCall(each, i, ctx, payload));
    }
  }
}
void ResponseListBase::InvokeWith(const Value& payload) const {
  const NestingLimit::Entry entry(nesting_);
  // A refused run returns before its first call, and only the first refusal is logged, so an
  // endless loop does not flood the log.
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
      // A fixed argument comes before the payload, and a form without a parameter lets the payload
      // drop.
      if (call.hasArg)
        call.operation->invoke(target, call.arg);
      else if (call.operation->param.kind == ParamKind::None)
        call.operation->invoke(target, std::monostate{});
      else
        call.operation->invoke(target, payload);
    });
  }
}

// Signatures in data files are matched against these names, so changing one makes calls that spell
// the old name fail to load.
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
