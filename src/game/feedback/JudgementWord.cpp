/*
 * Shows one of four words as a pop, a hold and a fade, all driven by one tween. Each public
 * operation passes a text, a colour and a peak scale to Show, which replaces the word and restarts
 * the tween. The peak sets how strongly a word springs: 1.35 for ideal, 1.1 for good and bad, 1.0
 * for not yet. OnCreate has to find the Text and the CanvasGroup before a word can be shown.
 */
#include "game/feedback/JudgementWord.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"

TF_REGISTER_COMPONENT(JudgementWord);

void JudgementWord::Describe(platform::TypeBuilder<JudgementWord>& t) {
  t.Field("_idealText", &JudgementWord::_idealText).Explain("the word of an ideal verdict");
  t.Field("_goodText", &JudgementWord::_goodText).Explain("the word of a good verdict");
  t.Field("_badText", &JudgementWord::_badText).Explain("the word of a bad verdict");
  t.Field("_notYetText", &JudgementWord::_notYetText)
      .Explain("the word of an action the station cannot take yet");
  t.Field("_idealColor", &JudgementWord::_idealColor).Explain("the colour of the ideal word");
  t.Field("_goodColor", &JudgementWord::_goodColor).Explain("the colour of the good word");
  t.Field("_badColor", &JudgementWord::_badColor).Explain("the colour of the bad word");
  t.Field("_notYetColor", &JudgementWord::_notYetColor).Explain("the colour of the not-yet word");
  t.Field("_time", &JudgementWord::_time)
      .Explain("how long a word shows, from its pop to the end of its fade", "s");
  t.Operation("ShowIdeal", &JudgementWord::ShowIdeal);
  t.Operation("ShowGood", &JudgementWord::ShowGood);
  t.Operation("ShowBad", &JudgementWord::ShowBad);
  t.Operation("ShowNotYet", &JudgementWord::ShowNotYet);
}

void JudgementWord::OnCreate() {
  _text = Object().GetComponent<platform::Text>();
  _group = Object().GetComponent<platform::CanvasGroup>();
  // Found, not set in data: a missing one is reported as what the object lacks.
  _text.SetSite(std::make_shared<const std::string>(
      Label() + ", field '_text' (a Text on the word's own object)"));
  _group.SetSite(std::make_shared<const std::string>(
      Label() + ", field '_group' (a CanvasGroup on the word's own object)"));
  // Alpha 0 hides the word until the first Show, while its object stays active.
  if (platform::CanvasGroup* group = _group.Get()) group->SetAlpha(0);
}

void JudgementWord::ShowIdeal() {
  Show(_idealText, _idealColor, 1.35f);
}

void JudgementWord::ShowGood() {
  Show(_goodText, _goodColor, 1.1f);
}

void JudgementWord::ShowBad() {
  Show(_badText, _badColor, 1.1f);
}

void JudgementWord::ShowNotYet() {
  Show(_notYetText, _notYetColor, 1.0f);
}

void JudgementWord::Show(const std::string& word, platform::Color color, float peak) {
  _text->SetText(word);
  _text->SetColor(color);
  // Stops the previous word's tween, which would otherwise go on writing scale and alpha against
  // the new one.
  _show.Kill();
  // The callback holds a handle instead of a bare this, so a tick after the component is gone
  // returns early.
  platform::Handle<JudgementWord> self(this);
  const auto apply = [self, peak](float t) {
    JudgementWord* me = self.Get();
    if (!me) return;
    // Springs up to its peak in the first fifth, settles, and fades over the last two fifths.
    const float grow = std::min(t / 0.2f, 1.0f);
    // With a peak of 1.35 the scale is 0.5 at t 0, 0.925 at 0.1, 1.35 at 0.2 and 1 from 0.4 on.
    // Both branches meet at the peak, so there is no jump.
    const float scale = t < 0.2f ? 0.5f + (peak - 0.5f) * grow
                                 : peak - (peak - 1) * std::min((t - 0.2f) / 0.2f, 1.0f);
    me->GetTransform().SetLocalScale({scale, scale, 1});
    // Alpha is 1 up to t 0.6, 0.5 at 0.8 and exactly 0 at the end, whatever the rounding.
    me->_group->SetAlpha(t >= 1 ? 0 : t < 0.6f ? 1 : std::max(0.0f, 1 - (t - 0.6f) / 0.4f));
  };
  // Sets the starting scale and alpha at once, so the new word does not appear with those the last
  // one left.
  apply(0);
  _show = GetEngine().Tweens().Value(0, 1, _time, apply, this);
}
