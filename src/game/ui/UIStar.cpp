#include "game/ui/UIStar.h"

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(UIStar);

void UIStar::Describe(platform::TypeBuilder<UIStar>& t) {
  t.Field("_filledSprite", &UIStar::_filledSprite);
  t.Field("_emptySprite", &UIStar::_emptySprite);
  t.Field("_popSound", &UIStar::_popSound);
  t.Field("_popDelay", &UIStar::_popDelay);
  t.Field("_chimeDelay", &UIStar::_chimeDelay);
  t.Operation("UpdateSprite", &UIStar::UpdateSprite);
}

void UIStar::OnCreate() {
  _uiScaler = Object().GetComponent<UIScaler>();
  _starImage = Object().GetComponent<platform::Image>();
}

void UIStar::UpdateSprite(bool fill) {
  // A later call wins over a fill still waiting.
  StopRoutine(_pendingFill);
  _pendingFill = {};
  StopRoutine(_pendingChime);
  _pendingChime = {};
  if (!fill) {
    _starImage->SetSprite(_emptySprite);
  } else if (_popDelay > 0) {
    _starImage->SetSprite(_emptySprite);
    _pendingFill = StartRoutine(FillAfter(_popDelay));
  } else {
    Fill();
  }
}

void UIStar::Fill() {
  _starImage->SetSprite(_filledSprite);
  _uiScaler->Popup(2);
  if (_chimeDelay > 0)
    _pendingChime = StartRoutine(ChimeAfter(_chimeDelay));
  else if (PlaySound* sound = _popSound.Get())
    sound->Play();
}

platform::Routine UIStar::ChimeAfter(float delay) {
  co_await platform::WaitSeconds{delay};
  if (PlaySound* sound = _popSound.Get()) sound->Play();
}

platform::Routine UIStar::FillAfter(float delay) {
  co_await platform::WaitSeconds{delay};
  Fill();
}
