/*
 * Gives a part its behaviour on the line and registers the line's component and asset types. On
 * creation a part collects the resettables below it and hands its index to the settables there.
 * Reset later walks that collected list, while PublishSelf raises the part's event only if the
 * shared current-part value equals its index.
 */
#include "game/line/FactoryPart.h"

#include "game/line/FactoryPartListener.h"
#include "game/line/FactoryPartSet.h"
#include "game/line/ISettable.h"
#include "game/line/TransformSet.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(FactoryPart);
TF_REGISTER_ASSET(FactoryPartEvent);
TF_REGISTER_COMPONENT(FactoryPartListener);
TF_REGISTER_ASSET(FactoryPartSet);
TF_REGISTER_ASSET(TransformSet);

void FactoryPart::Describe(platform::TypeBuilder<FactoryPart>& t) {
  t.Field("_index", &FactoryPart::_index).Explain("its place in the line's _factoryParts, from 0");
  t.Field("_curPart", &FactoryPart::_curPart)
      .Explain("the index of the part at the station, which alone publishes itself");
  t.Field("_onFactoryPartPublished", &FactoryPart::_onFactoryPartPublished)
      .Explain("raised with the part by PublishSelf while it is the current part");
  t.Operation("Reset", &FactoryPart::Reset);
  t.Operation("PublishSelf", &FactoryPart::PublishSelf);
}

void FactoryPart::OnCreate() {
  // Only what is active now is reset later; every settable learns the index, active or not.
  for (IResettable* r : Object().GetComponentsInChildren<IResettable>(false))
    _resettables.emplace_back(*dynamic_cast<platform::Component*>(r), *r);
  for (ISettable* s : Object().GetComponentsInChildren<ISettable>(true)) s->Set(_index);
}

void FactoryPart::Reset() {
  // The list is fixed at creation, so a component added or activated below the part afterwards is
  // not reset.
  for (const ResettableRef& r : _resettables) r->Reset();
}

void FactoryPart::PublishSelf() {
  // The match is exact, with no truncation: at 2 the part with index 2 publishes itself, at 2.5 no
  // part does.
  if (_curPart->Value() == static_cast<float>(_index))
    _onFactoryPartPublished->Raise(platform::Handle<FactoryPart>(this));
}

void FactoryPartSet::Describe(platform::TypeBuilder<FactoryPartSet>& t) {
  DescribeSet(t);
  t.Operation("Add", &FactoryPartSet::Add);
  t.Operation("Remove", &FactoryPartSet::Remove);
}

void TransformSet::Describe(platform::TypeBuilder<TransformSet>& t) {
  DescribeSet(t);
  t.Operation("Add", &TransformSet::Add);
  t.Operation("Remove", &TransformSet::Remove);
}
