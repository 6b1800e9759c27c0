#pragma once

#include <vector>

#include "events/VoidEvent.h"
#include "game/flow/NextLevelButton.h"
#include "game/ui/SatisfyView.h"
#include "game/ui/UIStar.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"

// The result panel: turns the published star grade into stars, verdict and restart button.
// Its parent is the whole result screen, hidden until a grade arrives.
class StarView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<StarView>& t);
  void CheckScore(int starAmount);

 protected:
  void OnCreate() override;

 private:
  platform::SceneObject& ResultScreen() const;
  void ShowVerdict(bool satisfy);
  void RaisePassed() const;

  platform::Handle<NextLevelButton> _restartButton;
  platform::Handle<SatisfyView> _satisfyView;
  platform::Handle<Quorvel::Event::VoidEvent> _onLevelFailed;
  // Raised for a passing grade, after the verdict; unset: nothing is raised.
  platform::Handle<Quorvel::Event::VoidEvent> _onLevelPassed;
  std::vector<platform::Handle<UIStar>> _stars;
};
