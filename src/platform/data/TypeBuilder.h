#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Concat.h"
#include "platform/base/Math.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/Value.h"
#include "platform/time/AnimationCurve.h"

namespace platform {

// How a setting of type T is read from JSON. Specialise for a new setting type beside it:
//   static void Read(const nlohmann::json&, T&, LoadContext&);
// and, for the data format's schema (`--schema`), optionally
//   static nlohmann::json Schema();          the JSON Schema of its value
//   static nlohmann::json Write(const T&);   a value as data writes it (a default); discarded
//                                            when it has none worth showing
template <class T, class Enable = void>
struct FieldCodec;

// 0 in a build that never writes the data format's schema (the web build, cmake/Web.cmake):
// its settings keep no schema makers.
#ifndef TF_DATA_SCHEMAS
#define TF_DATA_SCHEMAS 1
#endif

namespace schema {
// A JSON Schema fragment: a JSON type (or several) and a description for editors.
nlohmann::json Typed(std::initializer_list<const char*> types, std::string description);
// A float as the shortest number that reads back as itself (0.1, not 0.100000001).
nlohmann::json Number(float value);
nlohmann::json Ref(const std::string& definition);

template <class F>
nlohmann::json Of() {
  if constexpr (requires { FieldCodec<F>::Schema(); })
    return FieldCodec<F>::Schema();
  else
    return nlohmann::json::object();
}
template <class F>
nlohmann::json Written(const F& value) {
  if constexpr (requires { FieldCodec<F>::Write(value); })
    return FieldCodec<F>::Write(value);
  else
    return nlohmann::json(nlohmann::json::value_t::discarded);
}
}  // namespace schema

namespace detail {
void ExpectKind(const nlohmann::json& j, bool ok, const char* expected, LoadContext& ctx);
Asset* ResolveAsset(const nlohmann::json& j, LoadContext& ctx);
SceneObject* ResolveObject(const nlohmann::json& j, LoadContext& ctx);
// The component of a type on the object at path `j`; a data error when there is none.
Component* ResolveComponent(const nlohmann::json& j, LoadContext& ctx, const std::type_info& type,
                            TypeTest isA);
// The object's component of a type (SceneObject::FindComponent); a data error naming the object
// as `written` when it has none.
Component& ComponentOf(const SceneObject& object, TypeTest isA, const std::string& typeName,
                       const std::string& written, LoadContext& ctx);
std::string TypeNameOf(const std::type_info& type);
// The number as a 32-bit float; one beyond a float's range is a data error, not infinity.
float ToFloat(const nlohmann::json& j, LoadContext& ctx);

template <class F>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
}  // namespace detail

template <>
struct FieldCodec<float> {
  static void Read(const nlohmann::json& j, float& out, LoadContext& ctx) {
    detail::ExpectKind(j, j.is_number(), "a number", ctx);
    out = detail::ToFloat(j, ctx);
  }
  static nlohmann::json Schema() { return schema::Typed({"number"}, "a number"); }
  static nlohmann::json Write(float v) { return schema::Number(v); }
};
template <>
struct FieldCodec<int> {
  static void Read(const nlohmann::json& j, int& out, LoadContext& ctx);
  static nlohmann::json Schema() {
    auto s = schema::Typed({"integer"}, "a whole number");
    s["minimum"] = -2147483648.0;
    s["maximum"] = 2147483647.0;
    return s;
  }
  static nlohmann::json Write(int v) { return v; }
};
template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    detail::ExpectKind(j, j.is_boolean(), "true or false", ctx);
    out = j.get<bool>();
  }
  static nlohmann::json Schema() { return schema::Typed({"boolean"}, "true or false"); }
  static nlohmann::json Write(bool v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    detail::ExpectKind(j, j.is_string(), "a string", ctx);
    out = j.get<std::string>();
  }
  static nlohmann::json Schema() { return schema::Typed({"string"}, "a string"); }
  static nlohmann::json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const nlohmann::json& j, Vector3& out, LoadContext& ctx);
  static nlohmann::json Schema() { return schema::Ref("vector"); }
  static nlohmann::json Write(const Vector3& v);
};
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx);
  static nlohmann::json Schema() { return schema::Ref("colour"); }
  static nlohmann::json Write(const Color& c);
};
template <>
struct FieldCodec<AnimationCurve> {
  static void Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx);
  // The list of keys alone, for a curve whose keys sit in an object of its own kind.
  static void ReadKeys(const nlohmann::json& keys, AnimationCurve& out, LoadContext& ctx);
  static nlohmann::json Schema() { return schema::Ref("curve"); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
    detail::ExpectKind(j, j.is_string(), "the name of a value", ctx);
    const auto& name = j.get_ref<const std::string&>();
    std::string known;
    for (const auto& [value, text] : EnumNames<E>::values) {
      if (name == text) {
        out = value;
        return;
      }
      known += (known.empty() ? "" : ", ") + std::string(text);
    }
    ctx.Fail("unknown value \"" + name + "\" (expected one of " + known + ")");
  }
  static nlohmann::json Schema() {
    auto s = schema::Typed({"string"}, "the name of a value");
    for (const auto& [value, text] : EnumNames<E>::values) s["enum"].push_back(text);
    return s;
  }
  static nlohmann::json Write(E v) {
    for (const auto& [value, text] : EnumNames<E>::values)
      if (value == v) return text;
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    detail::ExpectKind(j, j.is_array(), "a list", ctx);
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Enter(i);
      T item{};
      FieldCodec<T>::Read(j[i], item, ctx);
      out.push_back(std::move(item));
    }
  }
  static nlohmann::json Schema() {
    auto s = schema::Typed({"array"}, "a list");
    s["items"] = schema::Of<T>();
    return s;
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    auto out = nlohmann::json::array();
    for (const T& item : v) {
      auto written = schema::Written(item);
      if (written.is_discarded()) return written;
      out.push_back(std::move(written));
    }
    return out;
  }
};

template <class T>
struct FieldCodec<Handle<T>> {
  static void Read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx) {
    out = Handle<T>();
    if (!j.is_null()) {
      if constexpr (std::is_base_of_v<Asset, T>) {
        Asset* asset = detail::ResolveAsset(j, ctx);
        T* typed = dynamic_cast<T*>(asset);
        if (!typed)
          ctx.Fail("shared asset \"" + asset->Name() + "\" is a " + asset->TypeName() + ", not a " +
                   detail::TypeNameOf(typeid(T)));
        out = Handle<T>(typed);
      } else if constexpr (std::is_same_v<T, SceneObject>) {
        out = Handle<T>(detail::ResolveObject(j, ctx));
      } else if constexpr (std::is_same_v<T, Transform>) {
        out = Handle<T>(&detail::ResolveObject(j, ctx)->GetTransform());
      } else {
        static_assert(std::is_base_of_v<Component, T>, "a handle setting names an asset or object");
        Component* c = detail::ResolveComponent(j, ctx, typeid(T), &IsA<T>);
        out = Handle<T>(dynamic_cast<T*>(c));
      }
    }
    out.SetSite(ctx.Site());
  }
  static nlohmann::json Schema() {
    if constexpr (std::is_base_of_v<Asset, T>)
      return schema::Typed({"string", "null"},
                           "the name of a shared asset (" + detail::TypeNameOf(typeid(T)) + ")");
    else if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>)
      return schema::Typed({"string", "null"}, "the path of an object of the same scene");
    else
      return schema::Typed({"string", "null"}, "the path of an object of the same scene with a " +
                                                   detail::TypeNameOf(typeid(T)) + " component");
  }
  // Left out, a reference is unset: null, as data writes none.
  static nlohmann::json Write(const Handle<T>& h) {
    if (h.IsSet()) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nullptr;
  }
};

// What an operation's parameter is, as response lists see it.
template <class P>
Param ParamOf() {
  if constexpr (std::is_same_v<P, bool>)
    return {ParamKind::Bool};
  else if constexpr (std::is_same_v<P, int>)
    return {ParamKind::Int};
  else if constexpr (std::is_same_v<P, float>)
    return {ParamKind::Float};
  else if constexpr (std::is_same_v<P, std::string>)
    return {ParamKind::String};
  else if constexpr (std::is_same_v<P, Vector3>)
    return {ParamKind::Vector3};
  else if constexpr (requires { typename P::element_type; })
    return ParamOf<typename P::element_type*>();
  else if constexpr (std::is_pointer_v<P>) {
    using U = std::remove_cv_t<std::remove_pointer_t<P>>;
    if constexpr (std::is_same_v<U, Tracked> || std::is_same_v<U, Component>)
      return {ParamKind::Object, typeid(Tracked)};
    else
      return {ParamKind::Object, typeid(U), &IsA<U>};
  } else {
    static_assert(sizeof(P) == 0, "unsupported operation parameter type");
  }
}

template <class P>
P ValueTo(const Value& v) {
  if constexpr (requires { typename P::element_type; }) {
    return P(ValueTo<typename P::element_type*>(v));
  } else if constexpr (std::is_pointer_v<P>) {
    using U = std::remove_cv_t<std::remove_pointer_t<P>>;
    return dynamic_cast<U*>(std::get<Handle<Tracked>>(v).Get());
  } else {
    return std::get<P>(v);
  }
}

// The least number of keys a curve setting must have.
struct MinKeys {
  int count;
};

// Declares a type's settings and operations to the loader. Used only in a type's Describe.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A setting the data leaves out is read as a discarded value: it keeps its default, and a
  // reference still learns where it was declared, for the message of a read while unset.
  template <class F, class U>
  TypeBuilder& Field(const char* name, F U::*member) {
    static_assert(std::is_base_of_v<U, T>);
    info_.fields.push_back({name,
                            [member](Tracked& self, const nlohmann::json& j, LoadContext& ctx) {
                              F& field = static_cast<T&>(self).*member;
                              if (!j.is_discarded())
                                FieldCodec<F>::Read(j, field, ctx);
                              else if constexpr (detail::IsHandle<F>::value)
                                field.SetSite(ctx.Site());
                            },
                            SchemaMaker([member](const Tracked* sample) {
                              auto s = schema::Of<F>();
                              if (sample) {
                                auto value =
                                    schema::Written(static_cast<const T&>(*sample).*member);
                                if (!value.is_discarded()) s["default"] = std::move(value);
                              }
                              return s;
                            })});
    return *this;
  }

  // A number setting that must lie from `min` to `max`: the counts, sizes and durations that
  // would otherwise let data allocate or work without bound.
  template <class F, class U>
  TypeBuilder& Field(const char* name, F U::*member, F min, F max) {
    static_assert(std::is_base_of_v<U, T> && std::is_arithmetic_v<F>);
    info_.fields.push_back(
        {name,
         [member, min, max](Tracked& self, const nlohmann::json& j, LoadContext& ctx) {
           if (j.is_discarded()) return;
           F value{};
           FieldCodec<F>::Read(j, value, ctx);
           if (!(value >= min && value <= max))
             ctx.Fail("expected a number from " + nlohmann::json(min).dump() + " to " +
                      nlohmann::json(max).dump() + ", got " + j.dump());
           static_cast<T&>(self).*member = value;
         },
         SchemaMaker([member, min, max](const Tracked* sample) {
           auto s = schema::Of<F>();
           s["minimum"] = min;
           s["maximum"] = max;
           if (sample) {
             auto value = schema::Written(static_cast<const T&>(*sample).*member);
             if (!value.is_discarded()) s["default"] = std::move(value);
           }
           return s;
         })});
    return *this;
  }

  // A curve that the type reads at its key `keys - 1` directly, so it needs that many keys; one
  // left out is empty and fails the same way.
  template <class U>
  TypeBuilder& Field(const char* name, AnimationCurve U::*member, MinKeys keys) {
    static_assert(std::is_base_of_v<U, T>);
    Field(name, member);
    FieldInfo& field = info_.fields.back();
    field.read = [member, keys, read = std::move(field.read)](
                     Tracked& self, const nlohmann::json& j, LoadContext& ctx) {
      read(self, j, ctx);
      const int length = (static_cast<T&>(self).*member).Length();
      if (length >= keys.count) return;
      auto scope = ctx.Enter("keys");
      ctx.Fail("this curve is read at its key " + std::to_string(keys.count - 1) +
               " (counting from 0), so it needs at least " + std::to_string(keys.count) +
               " keys; it has " + std::to_string(length));
    };
    field.schema = SchemaMaker([schema = std::move(field.schema), keys](const Tracked* sample) {
      auto s = schema(sample);
      s["allOf"].push_back({{"properties", {{"keys", {{"minItems", keys.count}}}}}});
      s["description"] = "an animation curve of at least " + std::to_string(keys.count) + " keys";
      return s;
    });
    return *this;
  }

  // A setting read by its own function, for values that need checks beyond their JSON kind;
  // `valueSchema` is the JSON Schema of its value, for editors (any value when left out).
  TypeBuilder& Field(const char* name,
                     void (*read)(T& self, const nlohmann::json& value, LoadContext& ctx),
                     nlohmann::json valueSchema = nlohmann::json::object()) {
    info_.fields.push_back({name,
                            [read](Tracked& self, const nlohmann::json& j, LoadContext& ctx) {
                              if (!j.is_discarded()) read(static_cast<T&>(self), j, ctx);
                            },
                            SchemaMaker([valueSchema](const Tracked*) { return valueSchema; })});
    return *this;
  }
  // The same with the value's schema made only when the schema is asked for: one whose default
  // takes work to write (a float's shortest text) costs the registration nothing.
  TypeBuilder& Field(const char* name,
                     void (*read)(T& self, const nlohmann::json& value, LoadContext& ctx),
                     std::function<nlohmann::json()> valueSchema) {
    Field(name, read);
    info_.fields.back().schema = SchemaMaker(
        [valueSchema = std::move(valueSchema)](const Tracked*) { return valueSchema(); });
    return *this;
  }

  // What the setting declared last does, and its unit ("s", "degrees"; empty for none): its
  // description in the schema, with its default, from which the settings reference is made.
  TypeBuilder& Explain(const std::string& what, const std::string& unit = "") {
    FieldInfo& field = info_.fields.back();
    field.explained = true;
    field.schema =
        SchemaMaker([schema = std::move(field.schema), what, unit](const Tracked* sample) {
          auto s = schema(sample);
          std::string text = what;
          if (!unit.empty()) text += " (" + unit + ")";
          if (s.contains("description")) text += "; " + s["description"].get<std::string>();
          if (s.contains("default")) text += "; default " + s["default"].dump();
          s["description"] = text;
          if (!unit.empty()) s["unit"] = unit;
          return s;
        });
    return *this;
  }

  // A check of the settings once every one is read, for what no single setting's reader can
  // tell; it fails through ctx.Fail, entering the setting it blames.
  TypeBuilder& Check(void (*check)(const T& self, LoadContext& ctx)) {
    info_.check = [check](const Tracked& self, LoadContext& ctx) {
      check(static_cast<const T&>(self), ctx);
    };
    return *this;
  }

  // A check of settings that must agree with other components of the same scene (found from
  // the component's object), run once every component of the scene has its settings.
  TypeBuilder& CheckAgainstScene(void (*check)(const T& self, LoadContext& ctx)) {
    info_.checkAgainstScene = [check](const Tracked& self, LoadContext& ctx) {
      check(static_cast<const T&>(self), ctx);
    };
    return *this;
  }

  // A check of the fixed text argument a call in data gives the operation declared last, run
  // once every component of the scene has its settings: a name the target must know.
  TypeBuilder& CheckArgument(void (*check)(const T& self, const std::string& arg,
                                           LoadContext& ctx)) {
    info_.operations.back().checkArg = [check](const Tracked& self, const Value& arg,
                                               LoadContext& ctx) {
      if (const auto* text = std::get_if<std::string>(&arg))
        check(static_cast<const T&>(self), *text, ctx);
    };
    return *this;
  }

  template <class U, class R>
  TypeBuilder& Operation(const char* name, R (U::*fn)()) {
    static_assert(std::is_base_of_v<U, T>);
    info_.operations.push_back(
        {name, Param{}, [fn](Tracked& self, const Value&) { (static_cast<T&>(self).*fn)(); }});
    return *this;
  }
  template <class U, class R, class A>
  TypeBuilder& Operation(const char* name, R (U::*fn)(A)) {
    static_assert(std::is_base_of_v<U, T>);
    using P = std::remove_cvref_t<A>;
    info_.operations.push_back({name, ParamOf<P>(), [fn](Tracked& self, const Value& v) {
                                  (static_cast<T&>(self).*fn)(ValueTo<P>(v));
                                }});
    return *this;
  }

 private:
  // A setting's schema maker, kept only in a build that writes the data format's schema: the
  // page's module writes none (it has no --schema), and without the makers it is smaller.
  template <class Make>
  static std::function<nlohmann::json(const Tracked*)> SchemaMaker(Make&& make) {
#if TF_DATA_SCHEMAS
    return std::forward<Make>(make);
#else
    static_cast<void>(make);
    return {};
#endif
  }

  TypeInfo& info_;
};

template <class T>
class Registrar {
 public:
  Registrar(const char* name, TypeInfo::Kind kind) {
    TypeInfo& info = TypeRegistry::Instance().Add(name, kind, typeid(T));
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    info.isInstance = &IsA<T>;
    TypeBuilder<T> builder(info);
    T::Describe(builder);
  }
};

}  // namespace platform

// Registers a type with the data loader under a name; put it in the type's .cpp file.
#define TF_REGISTER_TYPE(Type, Name, KindName)                                \
  static const ::platform::Registrar<Type> TF_CONCAT(tfRegistrar, __LINE__) { \
    Name, ::platform::TypeInfo::Kind::KindName                                \
  }
#define TF_REGISTER_COMPONENT(Type) TF_REGISTER_TYPE(Type, #Type, Component)
#define TF_REGISTER_ASSET(Type) TF_REGISTER_TYPE(Type, #Type, Asset)
