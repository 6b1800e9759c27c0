/*
 * Turns an operation's argument into trace text by visiting the variant, with one overload for
 * each type it can hold.
 */
#include "platform/object/Value.h"

#include "platform/base/Trace.h"
#include "platform/object/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace platform {

std::string TraceText(const Value& v) {
  struct Visitor {
    // No value gives empty text, just as an empty string does.
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return Trace::Format(b); }
    std::string operator()(int i) const { return Trace::Format(i); }
    std::string operator()(float f) const { return Trace::Format(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Vector3 p) const { return Trace::Format(p); }
    std::string operator()(const Handle<Tracked>& h) const {
      Tracked* t = h.Get();
      if (!t) return "null";
      // A component goes by the name of the object that carries it, so two components of one
      // object read the same.
      if (auto* c = dynamic_cast<Component*>(t)) return c->Object().Name();
      if (auto* o = dynamic_cast<SceneObject*>(t)) return o->Name();
      if (auto* a = dynamic_cast<Asset*>(t)) return a->Name();
      return "object";
    }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace platform
