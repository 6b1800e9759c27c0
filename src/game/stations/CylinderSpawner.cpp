/*
 * Turns a tap into a filled hole or a loose cylinder. Spawn stops the turning base, works out from
 * its angle which hole is near, and either drops that hole's cylinder or shoots a copy of the
 * template; both spend a shot and refresh the wanted colour. ResetShots caches the current part's
 * base and rebuilds the counts from it, so EnableSpawning has to run after the line has moved on.
 * StopSpawner blocks further taps until then. The checks at the top report unsuitable line parts
 * and templates while data loads.
 */
#include "game/stations/CylinderSpawner.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/render/MeshRenderer.h"

TF_REGISTER_COMPONENT(CylinderSpawner);

void CylinderSpawner::Describe(platform::TypeBuilder<CylinderSpawner>& t) {
  t.Field("_turningPoint", &CylinderSpawner::_turningPoint)
      .Explain("the turning base a tap pauses and aims at");
  t.Field("_degreeTolerance", &CylinderSpawner::_degreeTolerance)
      .Explain("the largest distance from a hole that still hits it", "degrees");
  t.Field("_spawnPrefab", &CylinderSpawner::_spawnPrefab)
      .Explain("the loose cylinder shot on a miss; needs an active MeshRenderer");
  t.Field("_spawnPoint", &CylinderSpawner::_spawnPoint)
      .Explain("where a loose cylinder appears, and its facing");
  t.Field("_factoryController", &CylinderSpawner::_factoryController)
      .Explain(
          "the line whose current part holds the base to fill; each part needs a CylinderBase");
  t.Field("_onFactoryPartFinished", &CylinderSpawner::_onFactoryPartFinished)
      .Explain("raised when the spawner stops: the base is full or the shots are spent");
  t.Field("_onLastHoleFilled", &CylinderSpawner::_onLastHoleFilled)
      .Explain("raised when a fill makes the base full");
  t.Field("_onFactoryPartNotFilled", &CylinderSpawner::_onFactoryPartNotFilled)
      .Explain("raised with false when the spawner stops");
  t.Field("_onHoleFilled", &CylinderSpawner::_onHoleFilled)
      .Explain("raised with true for a hole filled, false for a loose cylinder shot");
  t.Field("_onSpawned", &CylinderSpawner::_onSpawned)
      .Explain("raised with the shots so far at every tap", "count");
  t.Field("_spawnerMaterial", &CylinderSpawner::_spawnerMaterial)
      .Explain("the material that shows the colour wanted next");
  t.Field("_infiniteAmmo", &CylinderSpawner::_infiniteAmmo)
      .Explain("taps are not limited to one a hole");
  t.Field("_colorDependent", &CylinderSpawner::_colorDependent)
      .Explain("a hole takes only the spawner's colour");
  t.Operation("Spawn", &CylinderSpawner::Spawn);
  t.Operation("EnableSpawning", &CylinderSpawner::EnableSpawning);
  t.CheckAgainstScene(&CylinderSpawner::CheckAgainstLine);
}

namespace {
// Whether an object of template data, active as the data leaves it, or one of its active
// descendants has a component of the type: what a copy's GetComponentInChildren finds.
// Template data is read as it stands here, so a value of the wrong kind counts as absent.
bool HoldsActive(const nlohmann::json& object, std::string_view type) {
  if (!object.is_object()) return false;
  // An inactive object hides its whole subtree, so its children are not looked at; a missing
  // "active" counts as active.
  if (const auto active = object.find("active");
      active != object.end() && active->is_boolean() && !active->get<bool>())
    return false;
  if (const auto components = object.find("components");
      components != object.end() && components->is_array())
    for (const auto& c : *components) {
      if (!c.is_object()) continue;
      const auto name = c.find("type");
      if (name != c.end() && name->is_string() && name->get_ref<const std::string&>() == type)
        return true;
    }
  if (const auto children = object.find("children");
      children != object.end() && children->is_array())
    for (const auto& child : *children)
      if (HoldsActive(child, type)) return true;
  return false;
}
}  // namespace

void CylinderSpawner::CheckAgainstLine(const CylinderSpawner& self, platform::LoadContext& ctx) {
  if (const FactoryController* line = self._factoryController.Get()) {
    for (const auto& part : line->FactoryParts()) {
      // Unset entries are passed over here; only a part that exists without a base is reported.
      if (!part.IsSet() || part->Object().GetComponent<CylinderBase>()) continue;
      auto scope = ctx.Enter("_factoryController");
      ctx.Fail("the line's part '" + part->Object().Path() +
               "' has no CylinderBase: the spawner fills the holes of the current part's base");
    }
  }
  if (!self._spawnPrefab.IsSet()) return;
  const platform::TemplateDef* shot = ctx.FindTemplate(self._spawnPrefab.Name());
  // A template that is not found or not readable is not reported by this check.
  if (!shot || !shot->readable || HoldsActive(shot->object, "MeshRenderer")) return;
  auto scope = ctx.Enter("_spawnPrefab");
  ctx.Fail("the template \"" + self._spawnPrefab.Name() +
           "\" has no MeshRenderer on an active object: a missed shot is a copy of it, coloured "
           "as the spawner");
}

float CylinderSpawner::HoleRemainder(float angle, float step) {
  // The angle past the last hole: 100 degrees with a step of 45 leaves 10.
  return std::fmod(angle, step);
}

bool CylinderSpawner::IsHit(float remainder, float step, float tolerance) {
  // Tests both neighbours. With a step of 45 and a tolerance of 5, a remainder of 43 hits the next
  // hole, 3 hits the one just passed, and 20 misses.
  return std::fabs(remainder - step) <= tolerance || remainder <= tolerance;
}

int CylinderSpawner::HoleIndex(float angle, float step, int holeCount) {
  // Rounds to the nearest hole, matching the two-sided test in IsHit: 88 / 45 gives 2.
  const float n = platform::math::RoundHalfEven(angle / step);
  // A full turn is hole 0 again: with 8 holes, 358 / 45 rounds to 8, and 8 mod 8 is 0.
  if (holeCount != 0 && std::fmod(n, static_cast<float>(holeCount)) == 0) return 0;
  // Beyond a full turn no hole is defined; an index no list has makes the lookup fail.
  if (!(n >= 0 && n < static_cast<float>(INT_MAX))) return -1;
  return static_cast<int>(n);
}

bool CylinderSpawner::SameColor(platform::Color a, platform::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // A squared distance, so the limit is about 0.00001 in colour space. This absorbs float
  // rounding, while a difference of 1/255 in one channel, about 0.000015 squared, already counts
  // as another colour.
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

void CylinderSpawner::OnFirstFrame() {
  // Left to the first frame because the base lists its cylinders in its own OnCreate.
  ResetShots();
}

void CylinderSpawner::EnableSpawning() {
  _cantSpawn = false;
  ResetShots();
}

void CylinderSpawner::ResetShots() {
  FactoryPart* part = _factoryController->CurrentPart();
  CylinderBase* base = part ? part->Object().GetComponent<CylinderBase>() : nullptr;
  if (!base)
    throw platform::NullReferenceError(
        Label() + ": " +
        (part ? "the current factory part '" + part->Object().Path() + "' has no CylinderBase"
              : std::string("the factory controller has no current part")));
  _curCylinderBase = base;
  const auto& cylinders = base->CylindersByDegrees();
  // One shot a hole, counting holes that are already filled: 8 holes with 2 filled still give 8
  // shots.
  _maxNumOfShots = static_cast<int>(cylinders.size());
  _filledSpaces.clear();
  _filledSpaces.reserve(cylinders.size());
  // Holes filled in the scene data count as filled.
  for (std::size_t i = 0; i < cylinders.size(); ++i) {
    if (!cylinders[i]->Object().IsActiveSelf()) continue;
    platform::Log::Info(cylinders[i]->Object().Name());
    _filledSpaces.push_back(static_cast<int>(i));
  }
  _shotsLeft = _maxNumOfShots;
  SetSpawnerColor();
}

void CylinderSpawner::SetSpawnerColor() {
  const auto& cylinders = _curCylinderBase->CylindersByDegrees();
  for (std::size_t i = 0; i < cylinders.size(); ++i) {
    // The first empty hole in hole order decides the colour. With none empty the material keeps
    // its last colour.
    if (cylinders[i]->Object().IsActiveSelf()) continue;
    _spawnerMaterial->SetColor(_curCylinderBase->ColorsByDegrees().at(i));
    return;
  }
}

bool CylinderSpawner::IsFull() const {
  // Spawn refuses a hole already listed, so the size counts distinct holes. It is compared with
  // the number of colours, which therefore has to equal the number of cylinders.
  return _filledSpaces.size() == _curCylinderBase->ColorsByDegrees().size();
}

void CylinderSpawner::Spawn() {
  // A tap while blocked is neither counted nor does it pause the base.
  if (_cantSpawn) return;
  ++_shotsCount;
  _onSpawned->Raise(_shotsCount);
  // Paused from here on, so every read of the angle below gives the same value.
  _turningPoint->Stop();

  const float angle = _turningPoint->AngleInDegrees();
  const float step = _turningPoint->Angle();
  const float r = HoleRemainder(angle, step);
  platform::Log::Info(platform::Trace::Format(r));
  platform::Log::Info(platform::Trace::Format(std::fabs(r - step)));

  if (IsHit(r, step, _degreeTolerance->Value())) {
    const auto& cylinders = _curCylinderBase->CylindersByDegrees();
    const auto& colors = _curCylinderBase->ColorsByDegrees();
    const int h = HoleIndex(angle, step, static_cast<int>(cylinders.size()));
    // An index of -1 becomes a huge unsigned value, so at() throws instead of reading outside the
    // list.
    const auto hole = static_cast<std::size_t>(h);
    const bool filled =
        std::find(_filledSpaces.begin(), _filledSpaces.end(), h) != _filledSpaces.end();
    // A filled hole is refused in either mode; the colour matters only when _colorDependent is
    // set. A refusal costs a shot, like a miss.
    if (filled || (_colorDependent && !SameColor(_spawnerMaterial->GetColor(), colors.at(hole)))) {
      SpawnPhysicalCylinder();
      // A refused hole ends the tap without the full-base test.
      StopIfOutOfShots();
      return;
    }
    Cylinder& cylinder = *cylinders.at(hole);
    if (_colorDependent) cylinder.SetColor(colors.at(hole));
    cylinder.Fall();
    // Must come before IsFull, or the last hole would not be counted.
    _filledSpaces.push_back(h);
    if (IsFull()) _onLastHoleFilled->Raise();
    _onHoleFilled->Raise(true);
    --_shotsLeft;
    // Runs after Fall has made the cylinder active, so the search moves on to the next empty hole.
    SetSpawnerColor();
  } else {
    SpawnPhysicalCylinder();
  }

  // With 8 limited shots the eighth brings _shotsLeft to 0 and stops the spawner; with
  // _infiniteAmmo only a full base does.
  if ((!_infiniteAmmo && _shotsLeft < 1) || IsFull()) StopSpawner();
}

void CylinderSpawner::StopIfOutOfShots() {
  if (!_infiniteAmmo && _shotsLeft <= 0) StopSpawner();
}

void CylinderSpawner::SpawnPhysicalCylinder() {
  platform::SceneObject& copy = GetEngine().Instantiate(
      _spawnPrefab.Name(), &Object(), _spawnPoint->Position(), _spawnPoint->Rotation());
  // Only active objects are searched, the same condition HoldsActive tests on the template data.
  auto* renderer = copy.GetComponentInChildren<platform::MeshRenderer>(false);
  if (!renderer)
    throw platform::NullReferenceError(Label() + ": the template \"" + _spawnPrefab.Name() +
                                       "\" has no active MeshRenderer");
  for (platform::Material* material : renderer->Materials())
    material->SetColor(_spawnerMaterial->GetColor());
  // Spent even with _infiniteAmmo; the count may then drop below 0, which the stop tests ignore.
  --_shotsLeft;
  SetSpawnerColor();
  _onHoleFilled->Raise(false);
}

void CylinderSpawner::StopSpawner() {
  _onFactoryPartNotFilled->Raise(false);
  // Set before the finished event, so a listener that answers it with EnableSpawning is not
  // overruled when the call returns.
  _cantSpawn = true;
  _onFactoryPartFinished->Raise();
}
