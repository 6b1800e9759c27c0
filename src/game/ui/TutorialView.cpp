/*
 * Picks the hand animation and hint text of a level from lists indexed by level. OnCreate hides
 * both objects; SetAnimationByIndex stores the level's type, PlaySetAnimation resolves clip and
 * text for it, and PlayAnimation shows the objects and starts them. CheckAgainstLevels compares
 * the length of the lists with the level manager's count, since a level's index has to mean the
 * same entry in each.
 */
#include "game/ui/TutorialView.h"

#include "game/flow/LevelManager.h"
#include "game/ui/UIScaler.h"
#include "platform/base/Log.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(TutorialView);

namespace {
// Falls back to "NONE" for a value the table does not hold, so the log call still gets a string.
const char* NameOf(AnimType type) {
  for (const auto& [value, text] : platform::EnumNames<AnimType>::values)
    if (value == type) return text;
  return "NONE";
}
}  // namespace

void TutorialView::Describe(platform::TypeBuilder<TutorialView>& t) {
  t.Field("_hold", &TutorialView::_hold).Explain("the clip played for a HOLD level");
  t.Field("_tap", &TutorialView::_tap).Explain("the clip played for a TAP level");
  t.Field("_holdText", &TutorialView::_holdText)
      .Explain("the hint text of a HOLD level without a text of its own");
  t.Field("_tapText", &TutorialView::_tapText)
      .Explain("the hint text of a TAP level without a text of its own");
  t.Field("_animTypes", &TutorialView::_animTypes)
      .Explain("the hint of each level, one entry a level of the level manager's _levels");
  t.Field("_levelHints", &TutorialView::_levelHints)
      .Explain("the text of each level's hint, one a level (or none at all)");
  t.Field("_hintText", &TutorialView::_hintText).Explain("the text the hint is shown in");
  t.Operation("SetAnimationByIndex", &TutorialView::SetAnimationByIndex);
  t.CheckAgainstScene(&TutorialView::CheckAgainstLevels);
}

void TutorialView::CheckAgainstLevels(const TutorialView& self, platform::LoadContext& ctx) {
  const LevelManager* levels = nullptr;
  // Stops at the first root that has a level manager. If none has, `levels` ends up null and the
  // check is skipped, as there is no count to compare with.
  for (const auto& root : self.Object().GetScene().Roots())
    if ((levels = root->GetComponentInChildren<LevelManager>(true))) break;
  if (!levels) return;
  const auto count = static_cast<std::size_t>(levels->LevelCount());
  const auto check = [&](const char* field, std::size_t entries) {
    if (entries == count) return;
    auto scope = ctx.Enter(field);
    ctx.Fail("has " + std::to_string(entries) + " entries, one a level, but the level manager " +
             levels->Label() + " lists " + std::to_string(count) + " levels in _levels");
  };
  check("_animTypes", self._animTypes.size());
  // Hints may be left out as a whole but not in part: with 10 levels, 0 or 10 entries pass and 9
  // fail.
  if (!self._levelHints.empty()) check("_levelHints", self._levelHints.size());
}

void TutorialView::OnCreate() {
  Object().SetActive(false);
  _hintText->Object().SetActive(false);
  _anims = Object().GetComponent<platform::AnimationPlayer>();
}

void TutorialView::SetAnimationByIndex(int levelIndex) {
  if (levelIndex < static_cast<int>(_animTypes.size())) {
    _animType = _animTypes.at(static_cast<std::size_t>(levelIndex));
    PlaySetAnimation(levelIndex);
  } else {
    platform::Log::Error("<color=red> You didn't add animType to list '_animTypes'. </color>");
    // Reset so that the type of the level before is not kept for one that has no entry.
    _animType = AnimType::NONE;
  }
}

void TutorialView::PlaySetAnimation(int levelIndex) {
  platform::Log::Info(NameOf(_animType));
  // The level's own hint wins over the text of its kind. With hints "" and "Press", level 1 gets
  // "Press" while levels 0 and 2 get `kindText`. The sign is tested before `at` is used, because a
  // negative index converts to a huge size_t.
  const auto hint = [&](const std::string& kindText) {
    const auto at = static_cast<std::size_t>(levelIndex);
    return levelIndex >= 0 && at < _levelHints.size() && !_levelHints[at].empty() ? _levelHints[at]
                                                                                  : kindText;
  };
  switch (_animType) {
    case AnimType::TAP:
      PlayAnimation(_tap->Name(), hint(_tapText));
      break;
    case AnimType::HOLD:
      PlayAnimation(_hold->Name(), hint(_holdText));
      break;
    default:
      platform::Log::Error("<color=red> We don't have this type of animation. </color>");
      break;
  }
}

void TutorialView::PlayAnimation(const std::string& name, const std::string& hint) {
  Object().SetActive(true);
  _anims->Play(name);
  _hintText->Object().SetActive(true);
  _hintText->SetText(hint);
  // The pulse is optional and endless. Popup ignores the call while an earlier pulse runs, so
  // showing another hint does not stack tweens.
  if (auto* scaler = _hintText->Object().GetComponent<UIScaler>()) scaler->Popup(-1);
  platform::Log::Info(name);
}
