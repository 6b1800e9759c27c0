#pragma once

#include "platform/base/BlockPool.h"
#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Asset.h"

namespace platform {

// A colour that renderers draw with; shared until a renderer takes its own copy.
class Material : public Asset {
 public:
  static void Describe(TypeBuilder<Material>& t);
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // A renderer's own copies are made in play: they come from the block pool.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* material) noexcept { BlockPool::Free(material); }

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace platform
