/*
 * Registers the listener classes as components, one per payload type, inside their own namespace
 * so that the unqualified names resolve.
 */
#include "events/Listeners.h"

namespace Quorvel::Event {

TF_REGISTER_TYPE(VoidListener, "VoidListener", Component);
TF_REGISTER_TYPE(BoolListener, "BoolListener", Component);
TF_REGISTER_TYPE(IntegerListener, "IntegerListener", Component);
TF_REGISTER_TYPE(FloatListener, "FloatListener", Component);
TF_REGISTER_TYPE(Vector3Listener, "Vector3Listener", Component);
TF_REGISTER_TYPE(BehaviourListener, "BehaviourListener", Component);

}  // namespace Quorvel::Event
