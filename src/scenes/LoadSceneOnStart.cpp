/*
 * Waits a set number of frames in a coroutine started on the component's first frame, then asks
 * the engine to load the scene by name.
 */
#include "scenes/LoadSceneOnStart.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"

namespace Quorvel::SceneFieldProperty {

TF_REGISTER_TYPE(LoadSceneOnStart, "LoadSceneOnStart", Component);

void LoadSceneOnStart::Describe(platform::TypeBuilder<LoadSceneOnStart>& t) {
  t.Field("sceneToLoad", &LoadSceneOnStart::sceneToLoad)
      .Explain("the scene that replaces every loaded scene");
  t.Field("framesDelay", &LoadSceneOnStart::framesDelay)
      .Explain("the frames after its own first frame before the load", "frames");
}

void LoadSceneOnStart::OnFirstFrame() {
  StartRoutine(LoadAfterDelay());
}

platform::Routine LoadSceneOnStart::LoadAfterDelay() {
  // A delay of 2 suspends twice before the load; 0 or a negative value skips the loop.
  for (int frames = framesDelay; frames > 0; --frames) co_await platform::NextFrame{};
  GetEngine().LoadScene(sceneToLoad.SceneName());
}

}  // namespace Quorvel::SceneFieldProperty
