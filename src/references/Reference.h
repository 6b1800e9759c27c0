/*
 * Lets a setting hold its own constant or point at a shared variable, and reads either form from
 * JSON. The choice is made on each call of Value, so a change to the shared variable is seen at
 * the next read. The codec fills the private members directly, and its schema describes the same
 * three keys that Read accepts.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/Errors.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Handle.h"
#include "references/Variable.h"

namespace Quorvel::ReferenceSystem {

// A setting that reads either its own constant or a shared variable.
template <class T, class V>
class Reference {
 public:
  Reference() = default;
  Reference(bool useConstant, T constant, platform::Handle<V> variable)
      : _useConstant(useConstant), _constant(constant), _variable(std::move(variable)) {}

  // Reading the variable of a reference that has none is a configuration error: it fails
  // as a null reference naming the setting.
  T Value() const { return _useConstant ? _constant : _variable->Value(); }

 private:
  friend struct platform::FieldCodec<Reference>;
  // False by default, so data that gives "_constant" without "_useConstant": true still reads the
  // variable.
  bool _useConstant = false;
  T _constant{};
  platform::Handle<V> _variable;
};

using FloatReference = Reference<float, FloatVariable>;

}  // namespace Quorvel::ReferenceSystem

namespace platform {

template <class T, class V>
struct FieldCodec<Quorvel::ReferenceSystem::Reference<T, V>> {
  static void Read(const nlohmann::json& j, Quorvel::ReferenceSystem::Reference<T, V>& out,
                   LoadContext& ctx) {
    detail::ExpectKind(j, j.is_object(),
                       "{\"_useConstant\": true, \"_constant\": ...} or {\"_variable\": ...}", ctx);
    // Keys missing from the data fall back to the defaults instead of keeping what an earlier read
    // left.
    out = {};
    for (const auto& [key, value] : j.items()) {
      auto scope = ctx.Enter(key);
      if (key == "_useConstant")
        FieldCodec<bool>::Read(value, out._useConstant, ctx);
      else if (key == "_constant")
        FieldCodec<T>::Read(value, out._constant, ctx);
      else if (key == "_variable")
        FieldCodec<Handle<V>>::Read(value, out._variable, ctx);
      else
        ctx.Fail("unknown key \"" + key + "\" (expected _useConstant, _constant, _variable)");
    }
    // Without this key the handle's codec does not run, so the site is recorded here for the null
    // reference error that Value may raise later.
    if (!j.contains("_variable")) out._variable.SetSite(ctx.Site());
  }
  static nlohmann::json Schema() {
    auto s = schema::Typed({"object"},
                           "a constant ({\"_useConstant\": true, \"_constant\": ...}) "
                           "or a shared variable ({\"_variable\": ...})");
    s["properties"] = {{"_useConstant", schema::Of<bool>()},
                       {"_constant", schema::Of<T>()},
                       {"_variable", schema::Of<platform::Handle<V>>()}};
    // Matches Read, which fails on an unknown key.
    s["additionalProperties"] = false;
    return s;
  }
};

}  // namespace platform
