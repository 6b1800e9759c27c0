#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/DrawCamera.h"
#include "platform/render/DrawLight.h"
#include "platform/render/MeshDraw.h"
#include "platform/render/ParticleDraw.h"
#include "platform/render/UiQuad.h"

namespace platform {

// Everything a back end needs to draw one frame, in the order it is drawn: the screen cleared
// to `background`, the world (meshes, then particles) through the camera, then the UI on top.
// DrawListBuilder fills it from the engine's scenes; a back end only uploads and draws it.
struct DrawList {
  Color background;
  // None: no world is drawn, only the UI over the background.
  std::optional<DrawCamera> camera;
  DrawLight light;
  // Solid meshes near to far, so the depth test spares the pixels they hide; see-through ones
  // after them, far to near, so each blends over what lies behind it.
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  // The UI's reference screen, which the quads are placed on.
  float screenWidth = 540, screenHeight = 960;
  // Later quads lie on top of earlier ones.
  std::vector<UiQuad> ui;
  // Every image file a UI quad has named, by full path. Cached from frame to frame, so naming the
  // same files again allocates nothing.
  std::vector<std::string> sprites;
};

}  // namespace platform
