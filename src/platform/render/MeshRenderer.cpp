/*
 * Settles which material and colour each slot is drawn with. Lookups read the shared list until
 * Materials() fills own_, whose copies then take precedence.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh_).Explain("the built-in mesh drawn at the object");
  t.Field("materials", &MeshRenderer::shared_)
      .Explain("the shared materials it is drawn with, until game code recolours it");
}

MeshRenderer::OwnMaterials& MeshRenderer::Materials() {
  // With no shared materials nothing is copied, and the next call tests again.
  if (own_.empty() && !shared_.empty()) {
    own_.reserve(shared_.size());
    ownView_.reserve(shared_.size());
    for (const auto& m : shared_) {
      auto copy = std::make_unique<Material>();
      // A handle that yields no material still gets a copy, in the default white, so own slots
      // keep the numbers of the shared ones.
      if (Material* source = m.Get()) copy->SetColor(source->GetColor());
      ownView_.push_back(copy.get());
      own_.push_back(std::move(copy));
    }
    // Drawn from the copies from now on.
    if (!IsDetached()) GetEngine().OnContentChanged();
  }
  return ownView_;
}

const Material* MeshRenderer::DrawnMaterial(std::size_t slot) const {
  if (slot < own_.size()) return own_[slot].get();
  if (slot < shared_.size()) return shared_[slot].Get();
  return nullptr;
}

Color MeshRenderer::DrawnColor(std::size_t slot) const {
  const Material* m = DrawnMaterial(slot);
  return m ? m->GetColor() : Color{1, 1, 1, 1};
}

}  // namespace platform
