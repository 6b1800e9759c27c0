#pragma once

#include <string>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// The verdict label of the result screen.
class SatisfyView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<SatisfyView>& t);
  void CheckScore(bool satisfy);
  // The verdict of a perfect result: `_perfectText`, or the passing one when that is empty.
  void ShowPerfect();

 protected:
  void OnCreate() override;

 private:
  std::string _satisfyText = "Satisfy!";
  std::string _notSatisfyText = "Not Satisfy!";
  std::string _perfectText;
  platform::Handle<platform::Text> _satisfyTextMesh;
};
