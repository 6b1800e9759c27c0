/*
 * Registers the float variable under its short name for data.
 */
#include "references/Variable.h"

TF_REGISTER_TYPE(Quorvel::ReferenceSystem::FloatVariable, "FloatVariable", Asset);
