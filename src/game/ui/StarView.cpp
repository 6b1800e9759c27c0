/*
 * Shows the result screen when a star grade arrives and sets what is on it: stars, verdict text,
 * button colours and the restart button. OnCreate collects the stars and then hides the parent,
 * and CheckScore shows it again before it branches on the grade. For grades 0 to 2 the passed or
 * failed event is raised last, so its listeners find the panel already set.
 */
#include "game/ui/StarView.h"

#include "platform/base/Log.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(StarView);

void StarView::Describe(platform::TypeBuilder<StarView>& t) {
  t.Field("_restartButton", &StarView::_restartButton)
      .Explain("the restart button, hidden for three stars");
  t.Field("_satisfyView", &StarView::_satisfyView).Explain("the verdict text the grade sets");
  t.Field("_onLevelFailed", &StarView::_onLevelFailed).Explain("raised for grade 0");
  t.Field("_onLevelPassed", &StarView::_onLevelPassed)
      .Explain("raised last for grades 1 and 2; unset: not raised");
  t.Field("_nextButton", &StarView::_nextButton)
      .Explain("the next button's image; unset: no colours change");
  t.Field("_actionColor", &StarView::_actionColor)
      .Explain("the colour of the obvious action: next when passed, restart when failed");
  t.Field("_quietColor", &StarView::_quietColor).Explain("the colour of the other button");
  t.Operation("CheckScore", &StarView::CheckScore);
}

void StarView::OnCreate() {
  // Cleared first so that a repeated call would not list a star twice. The order found here is the
  // order CheckScore indexes, so entry 0 is the star that stays filled for grade 0.
  _stars.clear();
  for (UIStar* star : Object().GetComponentsInChildren<UIStar>(true)) _stars.emplace_back(star);
  ResultScreen().SetActive(false);
  platform::Log::Info("AwakeScore");
}

platform::SceneObject& StarView::ResultScreen() const {
  platform::SceneObject* screen = Object().Parent();
  if (!screen)
    throw platform::NullReferenceError(Label() +
                                       ": the view needs a parent, the result screen it shows");
  return *screen;
}

void StarView::ShowVerdict(bool satisfy) {
  _satisfyView->CheckScore(satisfy);
}

void StarView::RaisePassed() const {
  Quorvel::Event::RaiseIfSet(_onLevelPassed);
}

// Without a next button neither button is recoloured. A restart button that has no image is
// skipped on its own, after the next button has its colour.
void StarView::Emphasise(bool restart) {
  platform::Image* next = _nextButton.Get();
  if (!next) return;
  next->SetColor(restart ? _quietColor : _actionColor);
  if (auto* image = _restartButton->Object().GetComponent<platform::Image>())
    image->SetColor(restart ? _actionColor : _quietColor);
}

void StarView::CheckScore(int starAmount) {
  platform::Log::Info("CheckScore");
  ResultScreen().SetActive(true);
  switch (starAmount) {
    case 2:
      // Hidden here, which is why the other two grades switch it on again explicitly.
      _restartButton->Object().SetActive(false);
      for (const auto& star : _stars) star->UpdateSprite(true);
      _satisfyView->ShowPerfect();
      Emphasise(false);
      RaisePassed();
      break;
    case 1:
      _restartButton->Object().SetActive(true);
      // Laid out for three stars: all but the last filled, then the third one emptied.
      for (std::size_t i = 0; i + 1 < _stars.size(); ++i) _stars[i]->UpdateSprite(true);
      // With three stars the loop fills 0 and 1 and this empties 2. `at` throws std::out_of_range
      // if fewer than three stars were found.
      _stars.at(2)->UpdateSprite(false);
      ShowVerdict(true);
      Emphasise(false);
      RaisePassed();
      break;
    case 0:
      _restartButton->Object().SetActive(true);
      _stars.at(0)->UpdateSprite(true);
      _stars.at(1)->UpdateSprite(false);
      _stars.at(2)->UpdateSprite(false);
      ShowVerdict(false);
      Emphasise(true);
      _onLevelFailed->Raise();
      break;
    default:
      break;
  }
}
