#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/ui/Image.h"

// A row of pips beside the goal count, one per judged action in its verdict's colour, so a
// level that ends full but failed is no surprise. The pips are authored hidden; each verdict
// shows the next one. Past the last pip nothing more is shown.
class JudgementPips : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<JudgementPips>& t);
  void AddIdeal() { Add(_idealColor); }
  void AddGood() { Add(_goodColor); }
  void AddBad() { Add(_badColor); }
  // Hides every pip, for the next level.
  void Clear();
  int Shown() const { return _shown; }

 private:
  void Add(platform::Color color);

  std::vector<platform::Handle<platform::Image>> _pips;
  platform::Color _idealColor{1, 0.84f, 0.2f, 1};
  platform::Color _goodColor{0.55f, 0.95f, 0.5f, 1};
  platform::Color _badColor{1, 0.38f, 0.32f, 1};
  int _shown = 0;
};
