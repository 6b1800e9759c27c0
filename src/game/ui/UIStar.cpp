/*
 * Switches a star between its empty and filled picture and runs the fill as a chain of optional
 * waits: `_popDelay` before picture and pop, then `_chimeDelay` before the sound. With 0.5 and
 * 0.25 the star fills 0.5 s after the call and chimes at about 0.75 s. Both waits keep their
 * handles so that UpdateSprite can cancel them.
 */
#include "game/ui/UIStar.h"

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(UIStar);

void UIStar::Describe(platform::TypeBuilder<UIStar>& t) {
  t.Field("_filledSprite", &UIStar::_filledSprite).Explain("the picture of a filled star");
  t.Field("_emptySprite", &UIStar::_emptySprite).Explain("the picture of an empty star");
  t.Field("_popSound", &UIStar::_popSound).Explain("played as the star fills; unset: silent");
  t.Field("_popDelay", &UIStar::_popDelay)
      .Explain("how long a star asked to fill stays empty before it fills and pops", "s");
  t.Field("_chimeDelay", &UIStar::_chimeDelay)
      .Explain("how long after the pop the sound comes", "s");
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
  // The chime is stopped too, so a star emptied between its pop and its sound stays silent.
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
  // Two full swings, ignored by the scaler if a pop is still running.
  _uiScaler->Popup(2);
  if (_chimeDelay > 0)
    _pendingChime = StartRoutine(ChimeAfter(_chimeDelay));
  else if (PlaySound* sound = _popSound.Get())
    sound->Play();
}

platform::Routine UIStar::ChimeAfter(float delay) {
  co_await platform::WaitSeconds{delay};
  // Looked up only after the wait, since the sound may have gone in the meantime.
  if (PlaySound* sound = _popSound.Get()) sound->Play();
}

platform::Routine UIStar::FillAfter(float delay) {
  co_await platform::WaitSeconds{delay};
  Fill();
}
