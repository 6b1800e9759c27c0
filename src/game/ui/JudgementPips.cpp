/*
 * Collects verdicts for one part at a time and paints them on the newest pip. The first verdict
 * opens a pip, later ones can only worsen it, and FinishPart paints it at full strength and closes
 * it. A pending verdict of None means that no pip is open, and the open pip is the one at _shown -
 * 1. Between levels Clear must run before SetGoal, because it also resets the goal.
 */
#include "game/ui/JudgementPips.h"

#include <algorithm>
#include <vector>

#include "game/ui/RowLayout.h"
#include "platform/base/BlockPool.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(JudgementPips);

void JudgementPips::Describe(platform::TypeBuilder<JudgementPips>& t) {
  t.Field("_pips", &JudgementPips::_pips)
      .Explain("the pips, one a part, in order, authored hidden");
  t.Field("_idealColor", &JudgementPips::_idealColor)
      .Explain("the colour of a part whose worst verdict was ideal");
  t.Field("_goodColor", &JudgementPips::_goodColor)
      .Explain("the colour of a part whose worst verdict was good (or that had none)");
  t.Field("_badColor", &JudgementPips::_badColor)
      .Explain("the colour of a part that took a bad verdict");
  t.Field("_idealSprite", &JudgementPips::_idealSprite)
      .Explain("the shape of an ideal pip; unset: the pip's own");
  t.Field("_goodSprite", &JudgementPips::_goodSprite)
      .Explain("the shape of a good pip; unset: the pip's own");
  t.Field("_badSprite", &JudgementPips::_badSprite)
      .Explain("the shape of a bad pip; unset: the pip's own");
  t.Field("_pipWidth", &JudgementPips::_pipWidth)
      .Explain("each pip's width as SetGoal centres the goal's pips in a row",
               "pixels of the 540 x 960 reference screen");
  t.Field("_pipGap", &JudgementPips::_pipGap)
      .Explain("the space between two pips", "pixels of the 540 x 960 reference screen");
  t.Field("_pendingAlpha", &JudgementPips::_pendingAlpha)
      .Explain("the opacity of the pip of a part not yet counted", "0..1 fraction");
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
    // With a goal of 3 and the default sizes the row spans 3 * 14 + 2 * 4 = 50 pixels. A goal of
    // zero or less leaves the row empty.
    if (static_cast<int>(row.size()) >= goal) break;
    if (auto* rect = pip->Object().GetComponent<platform::UIRect>()) row.push_back(rect);
  }
  CentreInRow(row, _pipWidth, _pipGap);
}

void JudgementPips::Clear() {
  // Hides from the last shown pip backwards, so _shown ends at 0 and the next part starts at the
  // first pip.
  for (; _shown > 0; --_shown)
    _pips[static_cast<std::size_t>(_shown - 1)]->Object().SetActive(false);
  _pending = Verdict::None;
  _goal = -1;
}

void JudgementPips::Add(Verdict verdict) {
  // When no pip can be opened the verdict is dropped and _pending stays None, so Paint never runs
  // without a pip.
  if (_pending == Verdict::None && !OpenPip()) return;
  // Relies on the order of the enum: Good followed by Ideal stays Good, while Good followed by Bad
  // turns Bad.
  _pending = std::max(_pending, verdict);
  Paint(_pendingAlpha);
}

void JudgementPips::FinishPart() {
  // No verdict opened a pip for this part, so one is opened now and counted as good.
  if (_pending == Verdict::None) {
    if (!OpenPip()) return;
    _pending = Verdict::Good;
  }
  Paint(1);
  _pending = Verdict::None;
}

bool JudgementPips::OpenPip() {
  // A goal of 0 allows no pips, while a negative one sets no limit beyond the list's size.
  if (_shown >= static_cast<int>(_pips.size()) || (_goal >= 0 && _shown >= _goal)) return false;
  _pips[static_cast<std::size_t>(_shown++)]->Object().SetActive(true);
  return true;
}

void JudgementPips::Paint(float alpha) {
  platform::Color color = ColorOf(_pending);
  // Scales the colour's own alpha rather than replacing it: 0.8 at a pending opacity of 0.45 gives
  // 0.36.
  color.a *= alpha;
  // Needs at least one shown pip; both callers make sure of it through OpenPip.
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
