#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// The kind of tutorial a level shows.
enum class AnimType { HOLD = 0, TAP = 1, NONE = 2 };

template <>
struct platform::EnumNames<AnimType> {
  static constexpr std::pair<AnimType, const char*> values[] = {
      {AnimType::HOLD, "HOLD"}, {AnimType::TAP, "TAP"}, {AnimType::NONE, "NONE"}};
};

// The hand hint of a level: a looping hold or tap animation with a pulsing text, chosen by the
// level's index. Hidden until a level that has one is loaded.
class TutorialView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<TutorialView>& t);
  void SetAnimationByIndex(int levelIndex);
  // A level manager in the same scene lists the levels: one animation type a level, and one
  // hint a level unless there are none.
  static void CheckAgainstLevels(const TutorialView& self, platform::LoadContext& ctx);

 protected:
  void OnCreate() override;

 private:
  void PlaySetAnimation(int levelIndex);
  void PlayAnimation(const std::string& name, const std::string& hint);

  platform::Handle<platform::AnimationClip> _hold;
  platform::Handle<platform::AnimationClip> _tap;
  std::string _holdText;
  std::string _tapText;
  std::vector<AnimType> _animTypes;
  // Per level index, the hint that says what that level's station wants; an empty or missing
  // entry keeps the hold or tap text.
  std::vector<std::string> _levelHints;
  platform::Handle<platform::Text> _hintText;
  platform::Handle<platform::AnimationPlayer> _anims;
  AnimType _animType = AnimType::NONE;
};
