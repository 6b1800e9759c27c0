/*
 * Registers the float variable type and supplies a load-time check for variables that hold a
 * duration.
 */
#include "references/Variable.h"

#include "platform/base/Trace.h"
#include "platform/data/LoadContext.h"

TF_REGISTER_TYPE(Quorvel::ReferenceSystem::FloatVariable, "FloatVariable", Asset);

namespace Quorvel::ReferenceSystem {

void RequireTimeAboveZero(const platform::Handle<FloatVariable>& variable, const char* field,
                          const char* what, platform::LoadContext& ctx) {
  // An unset handle passes, so the reference stays optional. A stored 0 or NaN is reported, as
  // neither is above 0.
  if (!variable.IsSet() || variable->StoredValue() > 0) return;
  auto scope = ctx.Enter(field);
  ctx.Fail(std::string(what) + " \"" + variable->Name() + "\" is " +
           platform::Trace::Format(variable->StoredValue()) + " s; it must be above 0 s");
}

}  // namespace Quorvel::ReferenceSystem
