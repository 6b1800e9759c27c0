#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/time/Tween.h"
#include "references/Variable.h"

// The conveyor: moves a ring of parts right in equal steps without waiting for the player,
// sends the leading part back to the left end with its cover cleared, and pauses on request.
class PartMover : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PartMover>& t);
  void PauseConveyour();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  static void CheckSettings(const PartMover& self, platform::LoadContext& ctx);
  platform::Routine MoveParts();
  platform::Routine ResumeWithDelay();
  void SendBackLeadingPart();

  std::vector<platform::Handle<platform::Transform>> _parts;
  float _teleportAfterX = 6;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _time;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _stopTime;
  platform::Handle<platform::Transform> _firstPart;
  float _stopWait = 0;
  bool _stopped = false;
  std::vector<platform::TweenHandle> _tweens;
};
