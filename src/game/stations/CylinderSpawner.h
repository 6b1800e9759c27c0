#pragma once

#include <vector>

#include "events/BoolEvent.h"
#include "events/IntEvent.h"
#include "events/VoidEvent.h"
#include "game/line/FactoryController.h"
#include "game/stations/CylinderBase.h"
#include "game/stations/TurningPoint.h"
#include "platform/base/Math.h"
#include "platform/data/Template.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "references/Variable.h"

// The active side of the cylinder station. Each tap pauses the turning point and judges its
// angle: a hole close enough, still empty and (colour-dependent) of the shown colour gets its
// cylinder; anything else shoots a loose cylinder. It stops when the base is full or the shots
// are spent, and is enabled again for the next factory part.
class CylinderSpawner : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<CylinderSpawner>& t);
  // Data errors for a line part without a base to fill, and a shot that would have no mesh.
  static void CheckAgainstLine(const CylinderSpawner& self, platform::LoadContext& ctx);

  void Spawn();
  void EnableSpawning();

  // The angle past the last hole: the remainder with the quotient truncated toward zero.
  static float HoleRemainder(float angle, float step);
  // Just short of a hole or just past one; a not-a-number angle misses.
  static bool IsHit(float remainder, float step, float tolerance);
  // The hole under the spawn point: the rounded step count (ties to even), with a whole
  // number of turns meaning hole 0.
  static int HoleIndex(float angle, float step, int holeCount);
  // Equal when the squared distance of the four channels is below 1e-10.
  static bool SameColor(platform::Color a, platform::Color b);

 protected:
  void OnFirstFrame() override;

 private:
  void ResetShots();
  void SetSpawnerColor();
  void SpawnPhysicalCylinder();
  void StopSpawner();
  void StopIfOutOfShots();
  bool IsFull() const;

  platform::Handle<TurningPoint> _turningPoint;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _degreeTolerance;
  platform::TemplateRef _spawnPrefab;
  platform::Handle<platform::Transform> _spawnPoint;
  platform::Handle<FactoryController> _factoryController;
  platform::Handle<Quorvel::Event::VoidEvent> _onFactoryPartFinished;
  platform::Handle<Quorvel::Event::VoidEvent> _onLastHoleFilled;
  platform::Handle<BoolEvent> _onFactoryPartNotFilled;
  platform::Handle<BoolEvent> _onHoleFilled;
  platform::Handle<IntEvent> _onSpawned;
  platform::Handle<platform::Material> _spawnerMaterial;
  bool _infiniteAmmo = true;
  bool _colorDependent = true;
  // From the block pool: holes filled in play take no heap.
  std::vector<int, platform::PoolAllocator<int>> _filledSpaces;
  platform::Handle<CylinderBase> _curCylinderBase;
  int _shotsLeft = 0;
  int _maxNumOfShots = 0;
  int _shotsCount = 0;
  bool _cantSpawn = false;
};
