#pragma once

#include "platform/object/Component.h"
#include "references/Variable.h"

// Accumulates game time into a shared variable while it lives; 0 after it is destroyed.
class Timer : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Timer>& t);

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _timer;
};
