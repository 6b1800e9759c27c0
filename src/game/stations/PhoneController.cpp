/*
 * Turns a tap into a ray cast straight down from the arm and acts on what it meets. A box goes to
 * PutCoverInPlace, which may first wait for it to come under the arm; another surface gets a loose
 * cover at once. Both ways lead to RecoverBoxCover, which hides the held cover, moves the arm
 * along its curve and back, and keeps _boxRecovered false so that taps are refused meanwhile.
 */
#include "game/stations/PhoneController.h"

#include <cmath>

#include "game/stations/PhoneBox.h"
#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

TF_REGISTER_COMPONENT(PhoneController);

void PhoneController::Describe(platform::TypeBuilder<PhoneController>& t) {
  t.Field("_phoneCover", &PhoneController::_phoneCover)
      .Explain("the cover the arm holds, hidden while it reloads");
  t.Field("_spawnPoint", &PhoneController::_spawnPoint)
      .Explain("where a loose cover appears, and its facing");
  t.Field("_reactivateBoxMovement", &PhoneController::_reactivateBoxMovement)
      .Explain("the arm's height in metres against the normalised reload time, up and back");
  t.Field("_reactivateTime", &PhoneController::_reactivateTime)
      .Explain("the duration of each leg of the reload", "s");
  t.Field("_phoneCoverPhysical", &PhoneController::_phoneCoverPhysical)
      .Explain("the loose cover dropped on a miss");
  t.Field("_onPhoneCoverPut", &PhoneController::_onPhoneCoverPut)
      .Explain("raised with true for a cover on a box, false for a loose one");
  t.Field("_onFactoryPartDone", &PhoneController::_onFactoryPartDone)
      .Explain("raised when a box gets its cover");
  t.Field("_onCoverRecovered", &PhoneController::_onCoverRecovered)
      .Explain("raised when the reload ends");
  t.Field("_onNotReady", &PhoneController::_onNotReady)
      .Explain("raised for a tap while the arm reloads; unset: not raised");
  t.Operation("TryPutPhoneCover", &PhoneController::TryPutPhoneCover);
}

void PhoneController::OnFirstFrame() {
  // The flag starts false, so a tap that arrives before the first frame is answered as not ready.
  _boxRecovered = true;
  _mechAnimator = Object().GetComponentInChildren<platform::Animator>(false);
}

void PhoneController::SetDrop(bool drop) {
  _mechAnimator->SetBool("Drop", drop);
}

void PhoneController::TryPutPhoneCover() {
  if (!_boxRecovered) {
    // Still ignored, but said: a tap while the arm reloads gets an answer.
    Quorvel::Event::RaiseIfSet(_onNotReady);
    return;
  }
  const auto hit =
      platform::PhysicsWorld::Of(GetEngine()).Raycast(GetTransform().Position(), {0, -1, 0});
  if (!hit) return;
  SetDrop(true);
  PhoneBox* box = hit->transform->Object().GetComponent<PhoneBox>();
  if (box) {
    StartRoutine(PutCoverInPlace(platform::Handle<PhoneBox>(box)));
    return;
  }
  StartRoutine(RecoverBoxCover());
  SpawnPhoneCoverPhysical();
  _onPhoneCoverPut->Raise(false);
}

platform::Routine PhoneController::PutCoverInPlace(platform::Handle<PhoneBox> box) {
  // A box at x -0.5 is still on its way and is awaited until it is within 0.01 of 0; one at -0.05
  // or 0.3 is taken at once. _boxRecovered stays true during this wait, so another tap can start a
  // second routine for the same box.
  if (box->GetTransform().Position().x < -0.1f) {
    while (std::fabs(box->GetTransform().Position().x) > 0.01f) co_await platform::NextFrame{};
  }
  if (box->HasCover()) {
    // One box takes one cover and counts one part: a second cover that meets it falls loose,
    // as on a miss, and the reload already running serves for both.
    if (_boxRecovered) StartRoutine(RecoverBoxCover());
    SpawnPhoneCoverPhysical();
    _onPhoneCoverPut->Raise(false);
    co_return;
  }
  box->ToggleCoverGraphics(true);
  _onPhoneCoverPut->Raise(true);
  _onFactoryPartDone->Raise();
  co_await RecoverBoxCover();
}

platform::Routine PhoneController::RecoverBoxCover() {
  _phoneCover->Object().SetActive(false);
  _boxRecovered = false;
  // Read once so that both legs share one length even if the variable changes. At 0 both loops are
  // skipped and nothing is divided by it.
  const float duration = _reactivateTime->Value();
  float t = 0;
  while (t < duration) {
    GetTransform().SetPosition({0, _reactivateBoxMovement.Evaluate(t / duration), 0});
    t += GetEngine().DeltaTime();
    co_await platform::NextFrame{};
  }
  _phoneCover->Object().SetActive(true);
  SetDrop(false);
  // The same curve is now run backwards: with 0.5 s per leg, t = 0.25 samples it at 0.5 on the way
  // out and again on the way back.
  t = duration;
  while (t > 0) {
    GetTransform().SetPosition({0, _reactivateBoxMovement.Evaluate(t / duration), 0});
    t -= GetEngine().DeltaTime();
    co_await platform::NextFrame{};
  }
  _onCoverRecovered->Raise();
  // Set after the event, so a tap made by a listener during the raise would still be refused.
  _boxRecovered = true;
}

void PhoneController::SpawnPhoneCoverPhysical() {
  const platform::Transform& spawn = *_spawnPoint;
  GetEngine().Instantiate(_phoneCoverPhysical.Name(), nullptr, spawn.Position(), spawn.Rotation());
}
