#pragma once

#include "save/GameSaverGeneric.h"
#include "save/SaveGame.h"

// The game's store of its progress record.
using GameSaver = Quorvel::GameSaver::GameSaverGeneric<SaveGame>;
