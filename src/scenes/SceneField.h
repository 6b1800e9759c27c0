#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/TypeBuilder.h"

namespace Quorvel::SceneFieldProperty {

// A scene named in settings. Data gives the scene's name; the loader checks that it exists.
class SceneField {
 public:
  SceneField() = default;
  explicit SceneField(std::string name) : m_SceneName(std::move(name)) {}
  const std::string& SceneName() const { return m_SceneName; }

 private:
  friend struct platform::FieldCodec<SceneField>;
  std::string m_SceneName;
};

}  // namespace Quorvel::SceneFieldProperty

namespace platform {
template <>
struct FieldCodec<Quorvel::SceneFieldProperty::SceneField> {
  static void Read(const nlohmann::json& j, Quorvel::SceneFieldProperty::SceneField& out,
                   LoadContext& ctx);
  static nlohmann::json Schema() {
    return schema::Typed({"string"}, "the name of a scene (scenes/<Name>.json)");
  }
};
}  // namespace platform
