#include "scenes/LoadSceneOnStart.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"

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
  for (int frames = framesDelay; frames > 0; --frames) co_await platform::NextFrame{};
  GetEngine().LoadScene(sceneToLoad.SceneName());
}

}  // namespace Quorvel::SceneFieldProperty
