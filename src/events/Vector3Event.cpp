/*
 * Registers the channel with a Vector3 payload as an asset.
 */
#include "events/Vector3Event.h"

TF_REGISTER_ASSET(Vector3Event);
