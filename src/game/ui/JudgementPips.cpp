#include "game/ui/JudgementPips.h"

#include <algorithm>
#include <vector>

#include "game/ui/RowLayout.h"
#include "platform/base/BlockPool.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(JudgementPips);

void JudgementPips::Describe(platform::TypeBuilder<JudgementPips>& t) {
  t.Field("_pips", &JudgementPips::_pips);
  t.Field("_idealColor", &JudgementPips::_idealColor);
  t.Field("_goodColor", &JudgementPips::_goodColor);
  t.Field("_badColor", &JudgementPips::_badColor);
  t.Field("_idealSprite", &JudgementPips::_idealSprite);
  t.Field("_goodSprite", &JudgementPips::_goodSprite);
  t.Field("_badSprite", &JudgementPips::_badSprite);
  t.Field("_pipWidth", &JudgementPips::_pipWidth);
  t.Field("_pipGap", &JudgementPips::_pipGap);
  t.Field("_pendingAlpha", &JudgementPips::_pendingAlpha);
  t.Operation("AddIdeal", &JudgementPips::AddIdeal);
  t.Operation("AddGood", &JudgementPips::AddGood);
  t.Operation("AddBad", &JudgementPips::AddBad);
  t.Operation("FinishPart", &JudgementPips::FinishPart);
  t.Operation("SetGoal", &JudgementPips::SetGoal);
  t.Operation("Clear", &JudgementPips::Clear);
}

void JudgementPips::SetGoal(int goal) {
  _goal = goal;
  std::vector<platform::UIRect*, platform::PoolAllocator<platform::UIRect*>> row;
  row.reserve(_pips.size());
  for (const auto& pip : _pips) {
    if (static_cast<int>(row.size()) >= goal) break;
    if (auto* rect = pip->Object().GetComponent<platform::UIRect>()) row.push_back(rect);
  }
  CentreInRow(row, _pipWidth, _pipGap);
}

void JudgementPips::Clear() {
  for (; _shown > 0; --_shown)
    _pips[static_cast<std::size_t>(_shown - 1)]->Object().SetActive(false);
  _pending = Verdict::None;
  _goal = -1;
}

void JudgementPips::Add(Verdict verdict) {
  if (_pending == Verdict::None && !OpenPip()) return;
  _pending = std::max(_pending, verdict);
  Paint(_pendingAlpha);
}

void JudgementPips::FinishPart() {
  if (_pending == Verdict::None) {
    if (!OpenPip()) return;
    _pending = Verdict::Good;
  }
  Paint(1);
  _pending = Verdict::None;
}

bool JudgementPips::OpenPip() {
  if (_shown >= static_cast<int>(_pips.size()) || (_goal >= 0 && _shown >= _goal)) return false;
  _pips[static_cast<std::size_t>(_shown++)]->Object().SetActive(true);
  return true;
}

void JudgementPips::Paint(float alpha) {
  platform::Color color = ColorOf(_pending);
  color.a *= alpha;
  platform::Image& pip = *_pips[static_cast<std::size_t>(_shown - 1)];
  pip.SetColor(color);
  if (const platform::Sprite& sprite = SpriteOf(_pending); sprite.set) pip.SetSprite(sprite);
}

platform::Color JudgementPips::ColorOf(Verdict verdict) const {
  switch (verdict) {
    case Verdict::Ideal:
      return _idealColor;
    case Verdict::Bad:
      return _badColor;
    default:
      return _goodColor;
  }
}

const platform::Sprite& JudgementPips::SpriteOf(Verdict verdict) const {
  switch (verdict) {
    case Verdict::Ideal:
      return _idealSprite;
    case Verdict::Bad:
      return _badSprite;
    default:
      return _goodSprite;
  }
}
