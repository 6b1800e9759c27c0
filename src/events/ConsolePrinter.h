#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// A debug responder: each operation writes one log line.
class ConsolePrinter : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ConsolePrinter>& t);

  void Print(platform::Vector3 thing);
  void Print(float thing);
  void Print(int thing);
  void Print(platform::Tracked* thing);
  void Print(std::string thing);
};
