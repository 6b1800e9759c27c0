/*
 * Reads JSON values into typed settings and writes them back as JSON for the schema. Each codec
 * reader first checks the shape of its value, then converts it into the caller's field, while
 * ctx.Enter scopes follow which element is being read. Vectors, colours and curve keys share one
 * small number reader, and a component reference starts from the same path lookup as an object
 * reference. The code relies on ctx.Fail not returning: the lines after a failed check use the
 * value as if the check had held.
 */
#include "platform/data/TypeBuilder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/FloatText.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/WholeNumber.h"
#include "platform/object/SceneObject.h"

namespace platform {

namespace detail {

void ExpectKind(const nlohmann::json& j, bool ok, const char* expected, LoadContext& ctx) {
  if (!ok) ctx.Fail(std::string("expected ") + expected + ", got " + LoadContext::Describe(j));
}

Asset* ResolveAsset(const nlohmann::json& j, LoadContext& ctx) {
  ExpectKind(j, j.is_string(), "the name of a shared asset", ctx);
  const auto& name = j.get_ref<const std::string&>();
  Asset* asset = ctx.FindAsset(name);
  // Asked before the plain "no shared asset" failure, so that a name the data does define, but
  // with an error, is not reported as missing.
  if (!asset && ctx.Catalog().Assets().IsBroken(name))
    ctx.Fail("shared asset \"" + name + "\" is not usable: its definition has an error");
  if (!asset) ctx.Fail("no shared asset named \"" + name + "\"");
  return asset;
}

SceneObject* ResolveObject(const nlohmann::json& j, LoadContext& ctx) {
  ExpectKind(j, j.is_string(), "the path of an object", ctx);
  const auto& path = j.get_ref<const std::string&>();
  SceneObject* object = ctx.FindObject(path);
  if (!object) ctx.Fail("no object at path \"" + path + "\"");
  return object;
}

Component* ResolveComponent(const nlohmann::json& j, LoadContext& ctx, const std::type_info& type,
                            TypeTest isA) {
  const SceneObject* object = ResolveObject(j, ctx);
  // ResolveObject has already checked that the value is a string, so it can be read as one for the
  // message. The result is never null, because ComponentOf fails instead.
  return &ComponentOf(*object, isA, TypeNameOf(type), j.get<std::string>(), ctx);
}

Component& ComponentOf(const SceneObject& object, TypeTest isA, const std::string& typeName,
                       const std::string& written, LoadContext& ctx) {
  if (Component* c = object.FindComponent(isA)) return *c;
  ctx.Fail("object \"" + written + "\" has no " + typeName + " component");
}

std::string TypeNameOf(const std::type_info& type) {
  return TypeRegistry::Instance().NameOf(type);
}

float ToFloat(const nlohmann::json& j, LoadContext& ctx) {
  const double d = j.get<double>();
  // Tested before the cast, which is undefined for a double beyond a float's range. The negated
  // form also catches NaN, which compares false with everything. So 1e39 is refused, while 0.1
  // goes on and is rounded to a float.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    ctx.Fail("the number " + j.dump() + " does not fit a 32-bit float");
  return static_cast<float>(d);
}

}  // namespace detail

namespace schema {
nlohmann::json Typed(std::initializer_list<const char*> types, std::string description) {
  nlohmann::json s = nlohmann::json::object();
  // One type is written as a plain string; several become a list, since push_back turns the still
  // null entry into an array: string and null give ["string", "null"].
  if (types.size() == 1)
    s["type"] = *types.begin();
  else
    for (const char* t : types) s["type"].push_back(t);
  s["description"] = std::move(description);
  return s;
}

nlohmann::json Number(float value) {
  // The shortest text that reads back the same float, so a default reads as data writes it.
  if (!std::isfinite(value)) return nlohmann::json(value);
  return nlohmann::json::parse(ShortestFloatText(value));
}

nlohmann::json Ref(const std::string& definition) {
  // Wrapped, so that a default or description beside it counts (draft-07 ignores siblings of
  // "$ref").
  nlohmann::json ref = {{"$ref", "#/definitions/" + definition}};
  return {{"allOf", nlohmann::json::array({ref})}};
}
}  // namespace schema

nlohmann::json FieldCodec<Vector3>::Write(const Vector3& v) {
  return {schema::Number(v.x), schema::Number(v.y), schema::Number(v.z)};
}

nlohmann::json FieldCodec<Color>::Write(const Color& c) {
  return {schema::Number(c.r), schema::Number(c.g), schema::Number(c.b), schema::Number(c.a)};
}

void FieldCodec<int>::Read(const nlohmann::json& j, int& out, LoadContext& ctx) {
  // A float without a fraction counts as whole: 2.0 passes and 2.5 is refused here, while 3e9
  // passes this test and fails the range check below with its own message.
  bool ok = j.is_number_integer();
  if (j.is_number_float()) {
    const double d = j.get<double>();
    ok = std::floor(d) == d;
  }
  detail::ExpectKind(j, ok, "a whole number", ctx);
  const auto v = WholeNumberIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!v) ctx.Fail("the number " + j.dump() + " does not fit a 32-bit integer");
  out = static_cast<int>(*v);
}

namespace {
// A short list of numbers (a vector, a colour, a key), kept in place: read without the heap.
struct Numbers {
  std::array<float, 4> values{};
  std::size_t count = 0;
  std::size_t size() const { return count; }
  float operator[](std::size_t i) const { return values[i]; }
};

Numbers ReadNumbers(const nlohmann::json& j, std::size_t min, std::size_t max, const char* expected,
                    LoadContext& ctx) {
  bool ok = j.is_array() && j.size() >= min && j.size() <= max;
  if (ok)
    for (const auto& e : j) ok = ok && e.is_number();
  detail::ExpectKind(j, ok, expected, ctx);
  Numbers out;
  // The second bound keeps the fixed array from overrunning if a caller ever allows more than four
  // numbers.
  for (; out.count < j.size() && out.count < out.values.size(); ++out.count) {
    auto scope = ctx.Enter(out.count);
    out.values[out.count] = detail::ToFloat(j[out.count], ctx);
  }
  return out;
}
}  // namespace

void FieldCodec<Vector3>::Read(const nlohmann::json& j, Vector3& out, LoadContext& ctx) {
  // Two numbers are enough: [1, 2] gives z = 0.
  const auto v = ReadNumbers(j, 2, 3, "a vector [x, y, z]", ctx);
  out = {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
  // Alpha may be left out: [1, 0.5, 0] is read with alpha 1.
  const auto v = ReadNumbers(j, 3, 4, "a colour [r, g, b, a]", ctx);
  // A channel beyond 0..1 draws as its clamped value, so the data would not say what is seen.
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The channels are already narrowed to float, so 1.00000001 has become 1 and passes. The
    // message quotes the JSON number, not the float.
    if (v[i] >= 0 && v[i] <= 1) continue;
    auto scope = ctx.Enter(i);
    ctx.Fail("a colour channel lies from 0 to 1, not " + j[i].dump());
  }
  out = {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out,
                                      LoadContext& ctx) {
  detail::ExpectKind(j, j.is_object() && j.contains("keys"), "a curve {\"keys\": [...]}", ctx);
  for (const auto& [key, value] : j.items()) {
    if (key != "keys") {
      auto scope = ctx.Enter(key);
      ctx.Fail("unknown key \"" + key + "\" in a curve");
    }
  }
  auto scope = ctx.Enter("keys");
  // The check for "keys" above has to come first: j is const, and indexing a const JSON object
  // with a missing key is undefined.
  ReadKeys(j["keys"], out, ctx);
}

void FieldCodec<AnimationCurve>::ReadKeys(const nlohmann::json& keys, AnimationCurve& out,
                                          LoadContext& ctx) {
  detail::ExpectKind(keys, keys.is_array(), "a list of keys", ctx);
  std::vector<AnimationCurve::LooseKey> loose;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto keyScope = ctx.Enter(i);
    const auto v = ReadNumbers(keys[i], 2, 4, "a key [t, v] or [t, v, inTangent, outTangent]", ctx);
    // ReadNumbers lets through any count from 2 to 4, so a lone tangent has to be caught here.
    if (v.size() == 3) ctx.Fail("a key has both tangents or none");
    AnimationCurve::LooseKey k{v[0], v[1]};
    if (v.size() == 4) {
      k.hasTangents = true;
      k.inTangent = v[2];
      k.outTangent = v[3];
    }
    // Equal times are allowed and only a step back fails: 0, 1, 1 passes, while 0, 2, 1 fails at
    // the third key.
    if (!loose.empty() && k.time < loose.back().time) ctx.Fail("keys must be in time order");
    loose.push_back(k);
  }
  out = AnimationCurve::FromLooseKeys(loose);
}

}  // namespace platform
