/*
 * Holds the two verdict texts and a handle to the Text beside them; OnCreate fills that handle, so
 * it has to run before CheckScore.
 */
#pragma once

#include <string>

#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// The verdict label of the result screen.
class SatisfyView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<SatisfyView>& t);
  void CheckScore(bool satisfy);

 protected:
  void OnCreate() override;

 private:
  std::string _satisfyText = "Satisfy!";
  std::string _notSatisfyText = "Not Satisfy!";
  platform::Handle<platform::Text> _satisfyTextMesh;
};
