#pragma once

#include "game/line/IConveyorLoad.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"

// A phone box on the conveyor: shows its own cover once one is put on it. Its object carries
// the collider the arm's ray hits.
class PhoneBox : public platform::Component, public IConveyorLoad {
 public:
  static void Describe(platform::TypeBuilder<PhoneBox>& t);

  // Shows or hides the box's cover and sets its animator's "Drop" to match.
  void ToggleCoverGraphics(bool toggle);
  // Whether the box shows its cover: it takes one per pass.
  bool HasCover() const;
  // Back at the start of the belt the box goes round bare.
  void ClearLoad() override { ToggleCoverGraphics(false); }

  const int HASH_DROP = platform::Animator::StringToHash("Drop");

 protected:
  void OnCreate() override;

 private:
  platform::Handle<platform::Transform> _phoneCover;
  platform::Handle<platform::Animator> _animator;
};
