#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Image.h"

// A row of pips beside the goal count, one per finished part in the colour of the worst verdict
// it took, so a level that ends full but failed is no surprise. A station may judge several
// actions on one part (each hole of a cylinder base, the misses before a box is covered): the
// part's pip shows faintly from its first verdict and takes its full colour when the part is
// counted. The pips are authored hidden; past the last pip, or past the level's goal (a verdict
// on a part after the last one counted), nothing more is shown.
class JudgementPips : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<JudgementPips>& t);
  void AddIdeal() { Add(Verdict::Ideal); }
  void AddGood() { Add(Verdict::Good); }
  void AddBad() { Add(Verdict::Bad); }
  // The part in progress is counted: its pip takes its full colour. A part counted without any
  // verdict shows the good colour.
  void FinishPart();
  // The level's goal: no more pips than parts required, that many places centred under the count.
  void SetGoal(int goal);
  // Hides every pip and forgets the goal, for the next level.
  void Clear();
  // Pips showing, the one of the part in progress included.
  int Shown() const { return _shown; }

 private:
  // In rising order of badness: a part shows the worst it took.
  enum class Verdict { None, Ideal, Good, Bad };
  void Add(Verdict verdict);
  platform::Color ColorOf(Verdict verdict) const;
  const platform::Sprite& SpriteOf(Verdict verdict) const;
  // Shows the next pip for the part in progress; false past the last pip.
  bool OpenPip();
  void Paint(float alpha);

  std::vector<platform::Handle<platform::Image>> _pips;
  platform::Color _idealColor{1, 0.84f, 0.2f, 1};
  platform::Color _goodColor{0.55f, 0.95f, 0.5f, 1};
  platform::Color _badColor{1, 0.38f, 0.32f, 1};
  // Each verdict's shape, so the row reads without colour too; unset: the pip keeps its own.
  platform::Sprite _idealSprite;
  platform::Sprite _goodSprite;
  platform::Sprite _badSprite;
  // Reference pixels of each pip and between two, for the centred row.
  float _pipWidth = 14;
  float _pipGap = 4;
  // Opacity of the pip of a part not yet counted.
  float _pendingAlpha = 0.45f;
  int _shown = 0;
  int _goal = -1;  // none posted: as many as there are pips
  Verdict _pending = Verdict::None;
};
