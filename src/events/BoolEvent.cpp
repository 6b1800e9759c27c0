/*
 * Registers the channel type whose raises carry a bool.
 */
#include "events/BoolEvent.h"

TF_REGISTER_ASSET(BoolEvent);
