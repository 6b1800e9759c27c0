/*
 * Holds the settings reader for scene references together with the component that uses one. A
 * scene name is checked against the catalog while data loads, and the component later passes that
 * name to the engine once its frame countdown ends.
 */
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "scenes/LoadSceneOnStart.h"
#include "scenes/SceneField.h"

namespace platform {
void FieldCodec<Quorvel::SceneFieldProperty::SceneField>::Read(
    const nlohmann::json& j, Quorvel::SceneFieldProperty::SceneField& out, LoadContext& ctx) {
  // The kind check comes first because get_ref throws its own error for a value that is not a
  // string.
  detail::ExpectKind(j, j.is_string(), "the name of a scene", ctx);
  const auto& name = j.get_ref<const std::string&>();
  if (!ctx.Catalog().FindScene(name)) ctx.Fail("no scene named \"" + name + "\" in scenes/");
  out.m_SceneName = name;
}
}  // namespace platform

namespace Quorvel::SceneFieldProperty {

TF_REGISTER_TYPE(LoadSceneOnStart, "LoadSceneOnStart", Component);

void LoadSceneOnStart::Describe(platform::TypeBuilder<LoadSceneOnStart>& t) {
  t.Field("sceneToLoad", &LoadSceneOnStart::sceneToLoad);
  t.Field("framesDelay", &LoadSceneOnStart::framesDelay);
}

void LoadSceneOnStart::OnFirstFrame() {
  StartRoutine(LoadAfterDelay());
}

platform::Routine LoadSceneOnStart::LoadAfterDelay() {
  // With framesDelay 2 the routine yields twice, at 2 and at 1, then loads.
  for (int frames = framesDelay; frames > 0; --frames) co_await platform::NextFrame{};
  GetEngine().LoadScene(sceneToLoad.SceneName());
}

}  // namespace Quorvel::SceneFieldProperty
