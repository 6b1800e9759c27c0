#pragma once

#include <vector>

#include "game/line/FactoryPartEvent.h"
#include "game/line/IResettable.h"
#include "platform/object/Component.h"
#include "references/Variable.h"

// One part of the line. It tells the components below it its index once, resets them when it
// re-enters the line, and answers for itself when it is the part at the station.
class FactoryPart : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<FactoryPart>& t);

  int Index() const { return _index; }
  // The channel PublishSelf raises; nullptr when unset.
  FactoryPartEvent* PublishChannel() const { return _onFactoryPartPublished.Get(); }
  const std::vector<ResettableRef>& Resettables() const { return _resettables; }

  void Reset();
  void PublishSelf();

 protected:
  void OnCreate() override;

 private:
  int _index = -1;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _curPart;
  platform::Handle<FactoryPartEvent> _onFactoryPartPublished;
  std::vector<ResettableRef> _resettables;
};
