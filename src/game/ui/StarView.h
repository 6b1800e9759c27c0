#pragma once

#include <vector>

#include "events/VoidEvent.h"
#include "game/flow/NextLevelButton.h"
#include "game/ui/SatisfyView.h"
#include "game/ui/UIStar.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Image.h"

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
  // The result's one obvious action in the action colour, the other quiet.
  void Emphasise(bool restart);

  platform::Handle<NextLevelButton> _restartButton;
  platform::Handle<SatisfyView> _satisfyView;
  platform::Handle<Quorvel::Event::VoidEvent> _onLevelFailed;
  // Raised for a passing grade, after the verdict; unset: nothing is raised.
  platform::Handle<Quorvel::Event::VoidEvent> _onLevelPassed;
  // The next button's image, recoloured with the restart's by Emphasise; unset: neither is.
  platform::Handle<platform::Image> _nextButton;
  platform::Color _actionColor{0.13f, 0.5f, 0.24f, 1};
  platform::Color _quietColor{0.45f, 0.47f, 0.55f, 1};
  std::vector<platform::Handle<UIStar>> _stars;
};
