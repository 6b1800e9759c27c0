/*
 * Lists the cylinders below the base so that a place in the list is the hole index CylinderSpawner
 * works with, and empties them together on Reset.
 */
#include "game/stations/CylinderBase.h"

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(CylinderBase);

void CylinderBase::Describe(platform::TypeBuilder<CylinderBase>& t) {
  t.Field("_colorsByDegrees", &CylinderBase::_colorsByDegrees)
      .Explain("the colour each hole wants, one a hole, in the order of the Cylinders below it");
  t.Operation("Reset", &CylinderBase::Reset);
}

void CylinderBase::OnCreate() {
  // Hierarchy order decides the hole index, whatever angle a cylinder stands at.
  for (Cylinder* cylinder : Object().GetComponentsInChildren<Cylinder>(true))
    _cylindersByDegrees.emplace_back(cylinder);
}

void CylinderBase::Reset() {
  // Holes that are already empty are reset too, which restores their height.
  for (const auto& cylinder : _cylindersByDegrees) cylinder->Reset();
}
