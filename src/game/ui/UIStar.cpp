#include "game/ui/UIStar.h"

#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(UIStar);

void UIStar::Describe(platform::TypeBuilder<UIStar>& t) {
  t.Field("_filledSprite", &UIStar::_filledSprite);
  t.Field("_emptySprite", &UIStar::_emptySprite);
  t.Field("_popSound", &UIStar::_popSound);
  t.Operation("UpdateSprite", &UIStar::UpdateSprite);
}

void UIStar::OnCreate() {
  _uiScaler = Object().GetComponent<UIScaler>();
  _starImage = Object().GetComponent<platform::Image>();
}

void UIStar::UpdateSprite(bool fill) {
  if (fill) {
    _starImage->SetSprite(_filledSprite);
    _uiScaler->Popup(2);
    if (PlaySound* sound = _popSound.Get()) sound->Play();
  } else {
    _starImage->SetSprite(_emptySprite);
  }
}
