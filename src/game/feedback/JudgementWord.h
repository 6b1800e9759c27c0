#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/time/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

// A word over the station that answers each judged action: it pops in coloured by the
// verdict, holds, and fades. Needs a Text and a CanvasGroup on its own object.
class JudgementWord : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<JudgementWord>& t);
  void ShowIdeal();
  void ShowGood();
  void ShowBad();
  // An action the station cannot take yet: not a verdict, a nudge to wait.
  void ShowNotYet();

 protected:
  void OnCreate() override;

 private:
  void Show(const std::string& word, platform::Color color, float peak);

  std::string _idealText = "Perfect!";
  std::string _goodText = "Good";
  std::string _badText = "Miss";
  std::string _notYetText = "Not yet";
  platform::Color _idealColor{1, 0.84f, 0.2f, 1};
  platform::Color _goodColor{0.55f, 0.95f, 0.5f, 1};
  platform::Color _badColor{1, 0.38f, 0.32f, 1};
  platform::Color _notYetColor{0.8f, 0.85f, 0.95f, 1};
  // Seconds from the pop to the end of the fade.
  float _time = 0.9f;
  platform::Handle<platform::Text> _text;
  platform::Handle<platform::CanvasGroup> _group;
  platform::TweenHandle _show;
};
