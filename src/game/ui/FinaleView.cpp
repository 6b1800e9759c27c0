/*
 * Remembers the index of the loaded level and compares it with the level count when a level is
 * passed, so SetLevel has to come before ShowIfLast.
 */
#include "game/ui/FinaleView.h"

#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(FinaleView);

void FinaleView::Describe(platform::TypeBuilder<FinaleView>& t) {
  t.Field("_levelManager", &FinaleView::_levelManager)
      .Explain("the level manager whose last level ends the game");
  t.Field("_banner", &FinaleView::_banner)
      .Explain("the banner shown after the last level is passed");
  t.Field("_fanfare", &FinaleView::_fanfare).Explain("played with the banner; unset: silent");
  t.Operation("SetLevel", &FinaleView::SetLevel);
  t.Operation("ShowIfLast", &FinaleView::ShowIfLast);
  t.Operation("Hide", &FinaleView::Hide);
}

void FinaleView::SetLevel(int levelIndex) {
  _level = levelIndex;
}

void FinaleView::ShowIfLast() {
  // Indexes count from 0: of 10 levels, index 9 shows the banner. The initial -1 never does.
  if (_level < 0 || _level + 1 != _levelManager->LevelCount()) return;
  _banner->Object().SetActive(true);
  if (PlaySound* fanfare = _fanfare.Get()) fanfare->Play();
}

void FinaleView::Hide() {
  _banner->Object().SetActive(false);
}
