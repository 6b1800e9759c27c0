/*
 * Registers the float set so that data can define one.
 */
#include "references/RuntimeSet.h"

TF_REGISTER_ASSET(FloatSet);
