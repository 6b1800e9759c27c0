#pragma once

#include "platform/object/Handle.h"
#include "platform/data/ResponseList.h"

class FactoryPart;

using FactoryPartResponse = platform::ResponseList<platform::Handle<FactoryPart>>;
