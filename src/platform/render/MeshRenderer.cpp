#include "platform/render/MeshRenderer.h"

namespace platform {

TF_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh_);
  t.Field("materials", &MeshRenderer::shared_);
}

MeshRenderer::OwnMaterials& MeshRenderer::Materials() {
  if (own_.empty() && !shared_.empty()) {
    own_.reserve(shared_.size());
    ownView_.reserve(shared_.size());
    for (const auto& m : shared_) {
      auto copy = std::make_unique<Material>();
      if (Material* source = m.Get()) copy->SetColor(source->GetColor());
      ownView_.push_back(copy.get());
      own_.push_back(std::move(copy));
    }
  }
  return ownView_;
}

Color MeshRenderer::DrawnColor(std::size_t slot) const {
  if (slot < own_.size()) return own_[slot]->GetColor();
  if (slot < shared_.size())
    if (const Material* m = shared_[slot].Get()) return m->GetColor();
  return {1, 1, 1, 1};
}

}  // namespace platform
