#pragma once

#include <vector>

#include "events/VoidEvent.h"
#include "game/line/FactoryPart.h"
#include "game/line/FactoryPartSet.h"
#include "platform/object/Component.h"
#include "platform/time/Tween.h"
#include "references/Reference.h"
#include "references/Variable.h"

// The line: a closed ring of parts that steps one place to the left per request; the part
// that drops off the left end is reset and sent back to the right end.
class FactoryController : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<FactoryController>& t);
  // A data error for a part count the wrap-up's placement does not keep evenly spaced.
  static void CheckPartCount(const FactoryController& self, platform::LoadContext& ctx);

  const std::vector<platform::Handle<FactoryPart>>& FactoryParts() const { return _factoryParts; }
  // The first part whose index is the current-part value (truncated), or nullptr.
  FactoryPart* CurrentPart() const;
  void MoveFactoryParts();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void StartMove();
  void WrapUp(FactoryPart& farLeft);
  FactoryPart& FarLeftPart() const;

  std::vector<platform::Handle<FactoryPart>> _factoryParts;
  platform::Handle<FactoryPartSet> _factoryPartSet;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _curPart;
  Quorvel::ReferenceSystem::FloatReference _moveOffset;
  Quorvel::ReferenceSystem::FloatReference _moveDuration;
  Quorvel::ReferenceSystem::FloatReference _moveWaitTime;
  platform::Handle<Quorvel::Event::VoidEvent> _onMovingPartsDone;
  int _farLeftPart = 0;
  platform::TweenHandle _lastTween;
};
