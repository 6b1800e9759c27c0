/*
 * Writes one of three configured verdicts into the text component on the same object. OnCreate
 * caches that component, so it has to run before CheckScore or ShowPerfect writes through it.
 */
#include "game/ui/SatisfyView.h"

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(SatisfyView);

void SatisfyView::Describe(platform::TypeBuilder<SatisfyView>& t) {
  t.Field("_satisfyText", &SatisfyView::_satisfyText).Explain("the verdict of a passed level");
  t.Field("_notSatisfyText", &SatisfyView::_notSatisfyText)
      .Explain("the verdict of a failed level");
  t.Field("_perfectText", &SatisfyView::_perfectText)
      .Explain("the verdict of a three-star result; empty: the passed text");
  t.Operation("CheckScore", &SatisfyView::CheckScore);
  t.Operation("ShowPerfect", &SatisfyView::ShowPerfect);
}

void SatisfyView::OnCreate() {
  _satisfyTextMesh = Object().GetComponent<platform::Text>();
}

void SatisfyView::CheckScore(bool satisfy) {
  _satisfyTextMesh->SetText(satisfy ? _satisfyText : _notSatisfyText);
}

// With `_perfectText` left empty, as it is by default, a perfect result reads the same as
// CheckScore(true).
void SatisfyView::ShowPerfect() {
  _satisfyTextMesh->SetText(_perfectText.empty() ? _satisfyText : _perfectText);
}
