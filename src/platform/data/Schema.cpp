/*
 * Builds one JSON Schema document from the type registry. DataFormatSchema sorts the registered
 * types into components and assets, fills a shared "definitions" object with what the helpers
 * return, and ends with a chain of if/then/else that picks the kind of file by its keys. The
 * definitions refer to one another by name, which lets objects nest in objects, so a definition's
 * key and the references to it must change together. Nothing is kept between calls: the registry
 * is read anew each time.
 */
#include "platform/data/Schema.h"

#include <set>
#include <string>

#include "platform/data/ResponseList.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/TypeInfo.h"

namespace platform {

namespace {

using nlohmann::json;

// The bounds limit how many numbers the list holds, not their values.
json Numbers(std::size_t min, std::size_t max, const char* description) {
  return {{"type", "array"},
          {"items", {{"type", "number"}}},
          {"minItems", min},
          {"maxItems", max},
          {"description", description}};
}

// The spelled-out and (when not overloaded) bare names "call" accepts for a type's operations.
std::set<std::string> CallNames(const TypeInfo& type) {
  std::set<std::string> names;
  for (const auto& op : type.operations) {
    names.insert(SpelledForm(op));
    // The bare name goes in for overloaded operations too, and the set keeps it once: two forms of
    // SetText with different parameters give three entries, two spelled out and one bare.
    names.insert(op.name);
  }
  return names;
}

std::string OperationsText(const TypeInfo& type) {
  std::string text;
  for (const auto& op : type.operations) text += (text.empty() ? "" : ", ") + SpelledForm(op);
  return text.empty() ? "no operations" : "operations: " + text;
}

// One component or asset type: its settings as properties, nothing else allowed.
json TypeSchema(const TypeInfo& type) {
  // A fresh instance handed to each field's schema function, so that a schema can show the
  // defaults. It stays null for a type without create, and must live until the fields are done.
  std::unique_ptr<Tracked> sample;
  if (type.create) sample = type.create();
  json properties = json::object();
  // Since additionalProperties is false, "type" and "enabled" have to be listed here beside the
  // registered fields, or files that write them would be rejected.
  properties["type"] = {{"const", type.name}};
  if (type.kind == TypeInfo::Kind::Component)
    properties["enabled"] = {
        {"type", "boolean"}, {"default", true}, {"description", "the component's enabled flag"}};
  // A field without a schema function gets an empty schema, which accepts any value but still
  // makes the name known.
  for (const FieldInfo& field : type.fields)
    properties[field.name] = field.schema ? field.schema(sample.get()) : json::object();
  const char* kind = type.kind == TypeInfo::Kind::Component ? "component" : "shared asset";
  return {{"type", "object"},
          {"description", type.name + " (" + kind + "); " + OperationsText(type)},
          {"properties", std::move(properties)},
          {"required", json::array({"type"})},
          {"additionalProperties", false}};
}

// "component" or "asset": any registered type of that kind, chosen by its "type".
json TypeChoice(const std::vector<const TypeInfo*>& types, const std::string& prefix,
                const char* description) {
  json names = json::array();
  json branches = json::array();
  for (const TypeInfo* t : types) {
    names.push_back(t->name);
    // The "required" inside the condition matters: "properties" says nothing about an absent key,
    // so without it an object lacking "type" would meet every condition and be checked against all
    // the types at once.
    branches.push_back(
        {{"if",
          {{"properties", {{"type", {{"const", t->name}}}}}, {"required", json::array({"type"})}}},
         {"then", schema::Ref(prefix + "." + t->name)}});
  }
  return {{"type", "object"},
          {"description", description},
          {"properties", {{"type", {{"type", "string"}, {"enum", names}}}}},
          {"required", json::array({"type"})},
          {"allOf", branches}};
}

// Two levels of checking: "call" must be a name that some type offers, and when "component" is
// given, a branch narrows it to that component's own names. Asset and object operations only widen
// the first list, because an asset's name does not tell the schema its type.
json CallSchema(const std::vector<const TypeInfo*>& components, const TypeInfo* objectType,
                const std::vector<const TypeInfo*>& assets) {
  std::set<std::string> all;
  json componentNames = json::array();
  json branches = json::array();
  for (const TypeInfo* t : components) {
    componentNames.push_back(t->name);
    const auto names = CallNames(*t);
    all.insert(names.begin(), names.end());
    // A type without operations would give an empty enum, so it gets no branch; its name is still
    // accepted as a "component".
    if (names.empty()) continue;
    branches.push_back({{"if",
                         {{"properties", {{"component", {{"const", t->name}}}}},
                          {"required", json::array({"component"})}}},
                        {"then", {{"properties", {{"call", {{"enum", names}}}}}}}});
  }
  for (const TypeInfo* t : assets) {
    const auto names = CallNames(*t);
    all.insert(names.begin(), names.end());
  }
  if (objectType) {
    const auto names = CallNames(*objectType);
    all.insert(names.begin(), names.end());
  }
  // "arg" carries no type, so any value passes here: what fits depends on the form of the
  // operation that the call runs. The anyOf asks for "object" or "asset", so "component" alone is
  // not enough to name a target.
  return {
      {"type", "object"},
      {"description",
       "a call: {\"object\": path, \"component\": type, \"call\": operation} or {\"asset\": name, "
       "\"call\": operation}, with an optional fixed \"arg\""},
      {"properties",
       {{"object",
         schema::Typed({"string"}, "the path of an object of the same scene or template")},
        {"component",
         {{"type", "string"},
          {"enum", componentNames},
          {"description", "the type of the object's component to call"}}},
        {"asset", schema::Typed({"string"}, "the name of a shared asset to call")},
        {"call",
         {{"type", "string"},
          {"enum", all},
          {"description", "the operation, by name or with its parameter spelled out"}}},
        {"arg",
         {{"description", "a fixed argument, written as a setting of the parameter's type"}}}}},
      {"required", json::array({"call"})},
      {"additionalProperties", false},
      {"anyOf", json::array({json{{"required", json::array({"object"})}},
                             json{{"required", json::array({"asset"})}}})},
      {"allOf", branches}};
}

// Only "name" is required. Draft-07 validators ignore keywords beside a $ref, so the descriptions
// next to the vector references are harmless, but a further constraint put there would have no
// effect.
json ObjectSchema() {
  return {
      {"type", "object"},
      {"description", "a scene object"},
      {"properties",
       {{"name", schema::Typed({"string"}, "the object's name; paths are made of names")},
        {"active",
         {{"type", "boolean"}, {"default", true}, {"description", "its own active flag"}}},
        {"position", {{"$ref", "#/definitions/vector"}, {"description", "local position"}}},
        {"rotation",
         {{"$ref", "#/definitions/vector"}, {"description", "local Euler angles, degrees"}}},
        {"scale", {{"$ref", "#/definitions/vector"}, {"description", "local scale"}}},
        {"layer", {{"enum", json::array({"Default", "IgnoreRaycast"})}, {"default", "Default"}}},
        {"components", {{"type", "array"}, {"items", schema::Ref("component")}}},
        {"children", {{"type", "array"}, {"items", schema::Ref("object")}}}}},
      {"required", json::array({"name"})},
      {"additionalProperties", false}};
}

json GameSchema() {
  json seconds = {{"type", "number"}, {"minimum", 0}};
  // The bound is exclusive, so 1 is the smallest size accepted.
  json positive = {{"type", "integer"}, {"exclusiveMinimum", 0}};
  return {{"type", "object"},
          {"description", "game.json: the boot scene, the window, the outside services' delays"},
          {"properties",
           {{"boot", {{"type", "string"}, {"default", "Boot"}, {"description", "the first scene"}}},
            {"window",
             {{"type", "object"},
              {"properties", {{"width", positive}, {"height", positive}}},
              {"additionalProperties", false}}},
            {"services",
             {{"type", "object"},
              {"properties",
               {{"publisherInitDelay", {{"type", "number"}, {"minimum", 0}, {"default", 0}}},
                {"facebookInitDelay", {{"type", "number"}, {"minimum", 0}, {"default", 0.25}}}}},
              {"additionalProperties", false}}}}},
          {"additionalProperties", false}};
}

}  // namespace

json DataFormatSchema(const std::string& title) {
  std::vector<const TypeInfo*> components, assets;
  const TypeInfo* objectType = nullptr;
  for (const auto& [name, info] : TypeRegistry::Instance().All()) {
    // Noted before the test for create, so the object type's operations reach CallSchema even if
    // it cannot be created from data.
    if (info->kind == TypeInfo::Kind::Object) objectType = info.get();
    if (!info->create) continue;  // abstract: data cannot name it
    (info->kind == TypeInfo::Kind::Component ? components : assets).push_back(info.get());
  }

  json definitions = json::object();
  definitions["vector"] = Numbers(2, 3, "a vector [x, y, z] ([x, y] sets z to 0)");
  definitions["colour"] =
      Numbers(3, 4, "a colour [r, g, b, a] ([r, g, b] sets a to 1), each 0 to 1");
  // Replaces the plain number items that Numbers set, so it must follow that assignment. [1, 0.5,
  // 0] passes, [255, 0, 0] does not.
  definitions["colour"]["items"] = {{"type", "number"}, {"minimum", 0}, {"maximum", 1}};
  json key = {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 4}};
  // Rules out exactly three entries, so tangents come as a pair or not at all: [0, 1] and [0, 1,
  // 0, 0] pass, [0, 1, 2] fails.
  key["not"] = {{"minItems", 3}, {"maxItems", 3}};
  key["description"] = "[t, v] or [t, v, inTangent, outTangent]";
  // The time order of the keys is stated in the description only; the schema does not check it.
  json curve = {{"type", "object"},
                {"description", "an animation curve: keys in time order"},
                {"required", json::array({"keys"})},
                {"additionalProperties", false}};
  curve["properties"]["keys"] = {{"type", "array"}, {"items", key}};
  definitions["curve"] = curve;
  // The examples are hints for editors: any string passes, and so does null.
  definitions["sprite"] = {
      {"type", json::array({"string", "null"})},
      {"description",
       "an image file under the data directory (\"sprites/star.png\") or a built-in shape"},
      {"examples", json::array({"shape:rect", "shape:circle", "shape:star"})}};
  definitions["call"] = CallSchema(components, objectType, assets);
  definitions["object"] = ObjectSchema();
  definitions["component"] = TypeChoice(components, "component", "a component, by its type");
  definitions["asset"] = TypeChoice(assets, "asset", "a shared asset, by its type");
  // These keys must match the references TypeChoice builds from its prefix, a dot and the type's
  // name.
  for (const TypeInfo* t : components) definitions["component." + t->name] = TypeSchema(*t);
  for (const TypeInfo* t : assets) definitions["asset." + t->name] = TypeSchema(*t);

  definitions["sceneFile"] = {
      {"type", "object"},
      {"description", "scenes/<Name>.json"},
      {"properties",
       {{"objects", {{"type", "array"}, {"items", schema::Ref("object")}}},
        {"uiLayer",
         {{"type", "integer"},
          {"description", "the layer of its UI: higher takes touches first"}}}}},
      {"additionalProperties", false}};
  // The override paths and values are not checked here, since what they may name depends on the
  // base scene; ApplyOverrides checks the paths when it applies them.
  definitions["variantFile"] = {
      {"type", "object"},
      {"description", "scenes/<Name>.json that varies another scene"},
      {"properties",
       {{"variantOf", {{"type", "string"}, {"description", "the scene this one varies"}}},
        {"overrides",
         {{"type", "object"},
          {"description",
           "\"<object path>/<component type or object key>/<setting>...\": the value there "
           "(null removes it)"}}}}},
      {"required", json::array({"variantOf"})},
      {"additionalProperties", false}};
  definitions["templateFile"] = {{"type", "object"},
                                 {"description", "templates/<Name>.json"},
                                 {"properties", {{"object", schema::Ref("object")}}},
                                 {"required", json::array({"object"})},
                                 {"additionalProperties", false}};
  definitions["assetFile"] = {{"type", "object"},
                              {"description", "assets/*.json: shared assets by name"},
                              {"additionalProperties", schema::Ref("asset")}};
  definitions["resourceFile"] = {{"description", "resources/<Name>.json: one asset's body"},
                                 {"$ref", "#/definitions/asset"}};
  definitions["gameFile"] = GameSchema();

  // Any file of the directory, told apart by what it holds.
  const json isScene = {{"required", json::array({"objects"})}};
  const json isTemplate = {{"required", json::array({"object"})}};
  // "type" must be a string, so an asset file with an asset named "type", whose value is an
  // object, is not taken for a resource.
  const json isResource = {{"required", json::array({"type"})},
                           {"properties", {{"type", {{"type", "string"}}}}}};
  // Without minProperties an empty object would pass as a game file, because propertyNames has
  // nothing to refuse; as it is, {} falls through to the asset file.
  const json isGame = {{"minProperties", 1},
                       {"propertyNames", {{"enum", json::array({"boot", "window", "services"})}}}};
  // The chain is built from its innermost choice outwards, so the tests run in the reverse order:
  // variant, scene, template, resource, game. Asset files come last because their keys are free
  // names. A file that meets no test is therefore checked as assets: {"uiLayer": 3} fails because
  // 3 is no asset.
  json gameOrAssets = {{"if", isGame}, {"then", schema::Ref("gameFile")}};
  gameOrAssets["else"] = schema::Ref("assetFile");
  json resourceOrRest = {{"if", isResource}, {"then", schema::Ref("resourceFile")}};
  resourceOrRest["else"] = gameOrAssets;
  json templateOrRest = {{"if", isTemplate}, {"then", schema::Ref("templateFile")}};
  templateOrRest["else"] = resourceOrRest;
  json root = {{"$schema", "http://json-schema.org/draft-07/schema#"},
               {"title", title},
               {"description",
                "Any file of a data directory: game.json, scenes/, templates/, assets/, "
                "resources/"}};
  root["definitions"] = std::move(definitions);
  json sceneOrRest = {{"if", isScene}, {"then", schema::Ref("sceneFile")}};
  sceneOrRest["else"] = templateOrRest;
  // Tested first, so a file with both "variantOf" and "objects" is judged as a variant and refused
  // for the extra key, as ApplyOverrides does.
  root["if"] = {{"required", json::array({"variantOf"})}};
  root["then"] = schema::Ref("variantFile");
  root["else"] = sceneOrRest;
  return root;
}

}  // namespace platform
