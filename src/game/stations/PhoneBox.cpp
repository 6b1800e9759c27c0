/*
 * Keeps a box's cover and its drop animation in step. The cover object's own active flag serves as
 * the record that the box is covered: ToggleCoverGraphics writes it and HasCover reads it back.
 */
#include "game/stations/PhoneBox.h"

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(PhoneBox);

void PhoneBox::Describe(platform::TypeBuilder<PhoneBox>& t) {
  t.Field("_phoneCover", &PhoneBox::_phoneCover)
      .Explain("the box's own cover, shown when the arm's cover lands on it");
  t.Operation("ToggleCoverGraphics", &PhoneBox::ToggleCoverGraphics);
}

void PhoneBox::OnCreate() {
  _animator = Object().GetComponentInChildren<platform::Animator>(false);
}

bool PhoneBox::HasCover() const {
  return _phoneCover->Object().IsActiveSelf();
}

void PhoneBox::ToggleCoverGraphics(bool toggle) {
  _phoneCover->Object().SetActive(toggle);
  // The drop animation plays while "Drop" holds, and the conveyor's reset clears it.
  _animator->SetBool(HASH_DROP, toggle);
}
