#pragma once

#include "platform/Handle.h"
#include "platform/ResponseList.h"

class FactoryPart;

using FactoryPartResponse = platform::ResponseList<platform::Handle<FactoryPart>>;
