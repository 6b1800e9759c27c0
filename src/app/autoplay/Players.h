#pragma once

#include <memory>

#include "app/Autoplayer.h"

namespace platform {
class Engine;
}

namespace app::autoplay {

// The built-in players, one a station plus the one that works the menus; the wiring lists them.
std::unique_ptr<Autoplayer> MakeCylinderPlayer(platform::Engine& engine);
std::unique_ptr<Autoplayer> MakeDrillPlayer(platform::Engine& engine);
std::unique_ptr<Autoplayer> MakeFlowPlayer(platform::Engine& engine);
std::unique_ptr<Autoplayer> MakePhonePlayer(platform::Engine& engine);
std::unique_ptr<Autoplayer> MakePressPlayer(platform::Engine& engine);

}  // namespace app::autoplay
