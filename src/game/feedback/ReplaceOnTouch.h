#pragma once

#include "platform/data/Template.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// A loose object that turns into another (a template) where it lands on a floor.
class ReplaceOnTouch : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ReplaceOnTouch>& t);

 protected:
  void OnCollision(const platform::Collision& collision) override;

 private:
  platform::TemplateRef _replaceObject;
};
