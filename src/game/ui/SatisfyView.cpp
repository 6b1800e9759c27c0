/*
 * Looks the Text up once at creation and rewrites it on each CheckScore call, choosing one of two
 * strings that the component's data can replace.
 */
#include "game/ui/SatisfyView.h"

#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(SatisfyView);

void SatisfyView::Describe(platform::TypeBuilder<SatisfyView>& t) {
  t.Field("_satisfyText", &SatisfyView::_satisfyText);
  t.Field("_notSatisfyText", &SatisfyView::_notSatisfyText);
  t.Operation("CheckScore", &SatisfyView::CheckScore);
}

void SatisfyView::OnCreate() {
  _satisfyTextMesh = Object().GetComponent<platform::Text>();
}

void SatisfyView::CheckScore(bool satisfy) {
  _satisfyTextMesh->SetText(satisfy ? _satisfyText : _notSatisfyText);
}
