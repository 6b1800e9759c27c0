#include "platform/physics/RecordIndex.h"

#include <bit>
#include <utility>

namespace platform {

// Fibonacci hashing: the pointer's bits spread over the top bits of the product.
std::size_t RecordIndex::Home(const SceneObject* key) const {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
}

PhysicsRecord* RecordIndex::Find(const SceneObject* key) const {
  if (slots_.empty() || !key) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (slots_[i].key == key) return slots_[i].record;
    if (!slots_[i].key) return nullptr;
  }
}

void RecordIndex::Insert(const SceneObject* key, PhysicsRecord* record) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key);
  while (slots_[i].key) i = (i + 1) & mask;
  slots_[i] = {key, record};
  ++count_;
}

// Backward-shift deletion: the slots after the freed one that could live nearer their home
// move back, so that no probe from a home before the gap stops short at it.
void RecordIndex::Erase(const SceneObject* key) {
  if (slots_.empty() || !key) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t gap = Home(key);
  while (slots_[gap].key != key) {
    if (!slots_[gap].key) return;
    gap = (gap + 1) & mask;
  }
  for (std::size_t next = (gap + 1) & mask; slots_[next].key; next = (next + 1) & mask) {
    const std::size_t home = Home(slots_[next].key);
    // Whether `home` lies in the wrapped range (gap, next]: then the slot stays.
    const bool stays = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
    if (stays) continue;
    slots_[gap] = slots_[next];
    gap = next;
  }
  slots_[gap] = {};
  --count_;
}

void RecordIndex::Grow() {
  const std::size_t size = slots_.empty() ? 16 : slots_.size() * 2;
  const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
  shift_ = 64 - std::countr_zero(size);
  count_ = 0;
  for (const Slot& slot : old)
    if (slot.key) Insert(slot.key, slot.record);
}

}  // namespace platform
