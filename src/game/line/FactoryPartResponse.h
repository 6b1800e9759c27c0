/*
 * Names the response list whose calls receive a factory part handle.
 */
#pragma once

#include "platform/data/ResponseList.h"
#include "platform/object/Handle.h"

class FactoryPart;

using FactoryPartResponse = platform::ResponseList<platform::Handle<FactoryPart>>;
