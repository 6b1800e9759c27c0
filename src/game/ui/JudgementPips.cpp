#include "game/ui/JudgementPips.h"

#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(JudgementPips);

void JudgementPips::Describe(platform::TypeBuilder<JudgementPips>& t) {
  t.Field("_pips", &JudgementPips::_pips);
  t.Field("_idealColor", &JudgementPips::_idealColor);
  t.Field("_goodColor", &JudgementPips::_goodColor);
  t.Field("_badColor", &JudgementPips::_badColor);
  t.Operation("AddIdeal", &JudgementPips::AddIdeal);
  t.Operation("AddGood", &JudgementPips::AddGood);
  t.Operation("AddBad", &JudgementPips::AddBad);
  t.Operation("Clear", &JudgementPips::Clear);
}

void JudgementPips::Clear() {
  for (; _shown > 0; --_shown)
    _pips[static_cast<std::size_t>(_shown - 1)]->Object().SetActive(false);
}

void JudgementPips::Add(platform::Color color) {
  if (_shown >= static_cast<int>(_pips.size())) return;
  platform::Image& pip = *_pips[static_cast<std::size_t>(_shown++)];
  pip.SetColor(color);
  pip.Object().SetActive(true);
}
