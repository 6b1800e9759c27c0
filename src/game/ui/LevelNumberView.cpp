/*
 * Chooses the label's text when Show is called: a listed name if the stored index has one,
 * otherwise a number from the save record put into the format. SetLevel only stores the index, so
 * it must come before Show to affect the text.
 */
#include "game/ui/LevelNumberView.h"

#include <cstdint>

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "save/GameSaver.h"

TF_REGISTER_COMPONENT(LevelNumberView);

void LevelNumberView::Describe(platform::TypeBuilder<LevelNumberView>& t) {
  t.Field("_format", &LevelNumberView::_format)
      .Explain("the text shown without a level name; {0} is the level counted from 1");
  t.Field("_levelNames", &LevelNumberView::_levelNames)
      .Explain("each level's name as its start card gives it, by level index");
  t.Operation("Show", &LevelNumberView::Show);
  t.Operation("SetLevel", &LevelNumberView::SetLevel);
}

void LevelNumberView::Show() {
  // The initial index of -1 falls through to the number.
  if (_levelIndex >= 0 && _levelIndex < static_cast<int>(_levelNames.size())) {
    Object().GetComponent<platform::Text>()->SetText(
        _levelNames[static_cast<std::size_t>(_levelIndex)]);
    return;
  }
  // Widened, so the largest count the record can hold still reads as a positive number.
  const std::int64_t number = static_cast<std::int64_t>(GameSaver::Save().PassThrough) + 1;
  std::string text = _format;
  // Only the first placeholder is replaced; a format without one is shown as it stands. A saved
  // count of 4 gives "Level 5".
  if (const auto at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, std::to_string(number));
  Object().GetComponent<platform::Text>()->SetText(text);
}
