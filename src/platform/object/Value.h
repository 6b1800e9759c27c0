#pragma once

#include <string>
#include <typeindex>
#include <variant>

#include "platform/base/Math.h"
#include "platform/object/Handle.h"
#include "platform/object/TypeTest.h"

namespace platform {

// The empty payload of a channel without a value.
struct Void {
  friend bool operator==(Void, Void) { return true; }
};

// What an operation takes, as a response list sees it.
enum class ParamKind { None, Bool, Int, Float, String, Vector3, Object };

struct Param {
  ParamKind kind = ParamKind::None;
  // For ParamKind::Object: the class it must be, or Tracked for "any object", and the test of
  // a candidate against it.
  std::type_index objectType = typeid(Tracked);
  TypeTest isA = &IsA<Tracked>;
};

// A payload or fixed argument handed to an operation.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vector3, Handle<Tracked>>;

const char* ParamKindName(ParamKind kind);

// A value as the trace writes it (Trace::Format's forms); an object by its name.
std::string TraceText(const Value& v);

}  // namespace platform
