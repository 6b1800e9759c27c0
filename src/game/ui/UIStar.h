#pragma once

#include "game/feedback/PlaySound.h"
#include "game/ui/UIScaler.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/ui/Image.h"

// One star of the result screen: filled (and popping) or empty.
class UIStar : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<UIStar>& t);
  void UpdateSprite(bool fill);

 protected:
  void OnCreate() override;

 private:
  platform::Sprite _filledSprite;
  platform::Sprite _emptySprite;
  // Heard as the star fills and pops; unset: silent.
  platform::Handle<PlaySound> _popSound;
  platform::Handle<UIScaler> _uiScaler;
  platform::Handle<platform::Image> _starImage;
};
