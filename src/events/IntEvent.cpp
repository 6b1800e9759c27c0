/*
 * Registers the channel with an int payload as an asset.
 */
#include "events/IntEvent.h"

TF_REGISTER_ASSET(IntEvent);
