/*
 * Reads a scene name from JSON and checks it against the data catalog, so an unknown scene is
 * reported at load time.
 */
#include "scenes/SceneField.h"

#include "platform/data/DataCatalog.h"

namespace platform {
void FieldCodec<Quorvel::SceneFieldProperty::SceneField>::Read(
    const nlohmann::json& j, Quorvel::SceneFieldProperty::SceneField& out, LoadContext& ctx) {
  detail::ExpectKind(j, j.is_string(), "the name of a scene", ctx);
  // get_ref throws on a value that is not a string, so the kind is checked first.
  const auto& name = j.get_ref<const std::string&>();
  if (!ctx.Catalog().HasScene(name)) ctx.Fail("no scene named \"" + name + "\" in scenes/");
  out.m_SceneName = name;
}
}  // namespace platform
