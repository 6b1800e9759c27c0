#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

// Draws a built-in mesh with its materials. It draws the shared materials it lists until code
// asks for its own (Materials()), from then on copies that only it draws.
class MeshRenderer final : public Component {
 public:
  static void Describe(TypeBuilder<MeshRenderer>& t);

  Mesh GetMesh() const { return mesh_; }
  // The shared materials, as data lists them.
  const std::vector<Handle<Material>>& SharedMaterials() const { return shared_; }
  // This renderer's own copies, made on first use; with their lists they come from the block
  // pool, so a renderer that takes them in play (a cylinder taking its colour) takes no heap.
  using OwnMaterials = std::vector<Material*, PoolAllocator<Material*>>;
  OwnMaterials& Materials();
  // The material drawn in a slot: the own copy if any, else the shared one; nullptr when the
  // slot has neither (drawn white).
  const Material* DrawnMaterial(std::size_t slot = 0) const;
  // Drawn from its own copies: Materials() has been asked for.
  bool HasOwnMaterials() const { return !own_.empty(); }
  Color DrawnColor(std::size_t slot = 0) const;

 private:
  Mesh mesh_ = Mesh::Cube;
  std::vector<Handle<Material>> shared_;
  std::vector<std::unique_ptr<Material>, PoolAllocator<std::unique_ptr<Material>>> own_;
  OwnMaterials ownView_;
};

}  // namespace platform
