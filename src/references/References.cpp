/*
 * Registers the float variable and the float set as asset types.
 */
#include "references/Reference.h"
#include "references/RuntimeSet.h"
#include "references/Variable.h"

TF_REGISTER_TYPE(Quorvel::ReferenceSystem::FloatVariable, "FloatVariable", Asset);
TF_REGISTER_ASSET(FloatSet);
