#pragma once

#include "game/feedback/PlaySound.h"
#include "game/flow/LevelManager.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// The end-of-game moment: passing the last level of the list shows a banner and its fanfare on
// the result screen, before the list begins again. Told each loaded level's index; hides the
// banner on Hide.
class FinaleView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<FinaleView>& t);
  void SetLevel(int levelIndex);
  // The level was passed: the banner shows when it was the last one.
  void ShowIfLast();
  void Hide();

 private:
  platform::Handle<LevelManager> _levelManager;
  platform::Handle<platform::Text> _banner;
  // Heard with the banner; unset: silent.
  platform::Handle<PlaySound> _fanfare;
  int _level = -1;
};
