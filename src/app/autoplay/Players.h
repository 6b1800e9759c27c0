#pragma once

#include <memory>

#include "app/Autoplayer.h"
#include "app/autoplay/Hand.h"

namespace platform {
class Engine;
}

namespace app::autoplay {

// The built-in players, one a station plus the one that works the menus; the wiring lists them.
// The station players touch with the hand they are given; the menus' player always at once.
std::unique_ptr<Autoplayer> MakeCylinderPlayer(platform::Engine& engine, Hand& hand);
std::unique_ptr<Autoplayer> MakeDrillPlayer(platform::Engine& engine, Hand& hand);
std::unique_ptr<Autoplayer> MakeFlowPlayer(platform::Engine& engine, Hand& hand);
std::unique_ptr<Autoplayer> MakePhonePlayer(platform::Engine& engine, Hand& hand);
std::unique_ptr<Autoplayer> MakePressPlayer(platform::Engine& engine, Hand& hand);

}  // namespace app::autoplay
