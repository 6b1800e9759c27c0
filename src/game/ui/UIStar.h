#pragma once

#include "game/feedback/PlaySound.h"
#include "game/ui/UIScaler.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"
#include "platform/ui/Image.h"

// One star of the result screen: filled (and popping) or empty. With a pop delay a filled star
// stays empty for that long and then fills, pops and sounds, so the stars of a result come one
// after another.
class UIStar : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<UIStar>& t);
  void UpdateSprite(bool fill);

 protected:
  void OnCreate() override;

 private:
  void Fill();
  platform::Routine FillAfter(float delay);
  platform::Routine ChimeAfter(float delay);

  platform::Sprite _filledSprite;
  platform::Sprite _emptySprite;
  // Heard as the star fills and pops; unset: silent.
  platform::Handle<PlaySound> _popSound;
  // Seconds of game time between the call to fill and the pop.
  float _popDelay = 0;
  // Seconds of game time from the pop to its sound: stars that pop together still chime one
  // after another.
  float _chimeDelay = 0;
  platform::Handle<UIScaler> _uiScaler;
  platform::Handle<platform::Image> _starImage;
  platform::RoutineHandle _pendingFill;
  platform::RoutineHandle _pendingChime;
};
