#pragma once

#include "events/BoolEvent.h"
#include "events/VoidEvent.h"
#include "platform/animation/Animator.h"
#include "platform/data/Template.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/time/AnimationCurve.h"
#include "references/Variable.h"

class PhoneBox;

// The arm above the conveyor: a tap drops its cover straight down onto the box below, or drops
// a loose cover on anything else, then the arm reloads. Taps while reloading are ignored.
class PhoneController : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PhoneController>& t);
  void TryPutPhoneCover();

 protected:
  void OnFirstFrame() override;

 private:
  platform::Routine PutCoverInPlace(platform::Handle<PhoneBox> box);
  platform::Routine RecoverBoxCover();
  void SpawnPhoneCoverPhysical();
  void SetDrop(bool drop);

  platform::Handle<platform::Transform> _phoneCover;
  platform::Handle<platform::Transform> _spawnPoint;
  platform::AnimationCurve _reactivateBoxMovement;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _reactivateTime;
  platform::TemplateRef _phoneCoverPhysical;
  platform::Handle<BoolEvent> _onPhoneCoverPut;
  platform::Handle<Quorvel::Event::VoidEvent> _onFactoryPartDone;
  platform::Handle<Quorvel::Event::VoidEvent> _onCoverRecovered;
  // Raised for a tap while the arm reloads; unset: nothing is raised.
  platform::Handle<Quorvel::Event::VoidEvent> _onNotReady;
  bool _boxRecovered = false;
  platform::Handle<platform::Animator> _mechAnimator;
};
