#pragma once

#include <vector>

#include "game/line/IResettable.h"
#include "game/stations/Cylinder.h"
#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// The ring of holes on a factory part: each hole's colour and its cylinder, in hole order.
// Hole i stands under the spawn point when the turning angle is i hole steps.
class CylinderBase : public platform::Component, public IResettable {
 public:
  static void Describe(platform::TypeBuilder<CylinderBase>& t);

  const std::vector<platform::Handle<Cylinder>>& CylindersByDegrees() const {
    return _cylindersByDegrees;
  }
  const std::vector<platform::Color>& ColorsByDegrees() const { return _colorsByDegrees; }

  // Empties every hole.
  void Reset() override;

 protected:
  void OnCreate() override;

 private:
  std::vector<platform::Color> _colorsByDegrees;
  std::vector<platform::Handle<Cylinder>> _cylindersByDegrees;
};
