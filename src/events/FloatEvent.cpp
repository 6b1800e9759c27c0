/*
 * Registers the channel with a float payload as an asset.
 */
#include "events/FloatEvent.h"

TF_REGISTER_ASSET(FloatEvent);
