#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "scenes/SceneField.h"

namespace Quorvel::SceneFieldProperty {

// Loads one scene in place of all others `framesDelay` frames after its first frame.
class LoadSceneOnStart : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LoadSceneOnStart>& t);

 protected:
  void OnFirstFrame() override;

 private:
  platform::Routine LoadAfterDelay();

  SceneField sceneToLoad;
  int framesDelay = 0;
};

}  // namespace Quorvel::SceneFieldProperty
