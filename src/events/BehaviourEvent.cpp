/*
 * Registers the channel type whose raises carry a component handle.
 */
#include "events/BehaviourEvent.h"

TF_REGISTER_ASSET(BehaviourEvent);
