#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class SceneObject;
struct PhysicsRecord;

// The physics world's records by their objects. Finding the record of each object that moved
// is a step's first read of it; in a large world every such read misses the cache, and a map of
// nodes reads a bucket and then a node where this table, open and probed in a line, reads one
// slot (the home slot's line, mostly).
class RecordIndex {
 public:
  PhysicsRecord* Find(const SceneObject* key) const;
  // A key not yet in the index.
  void Insert(const SceneObject* key, PhysicsRecord* record);
  // Nothing for a key not in the index.
  void Erase(const SceneObject* key);
  std::size_t Size() const { return count_; }

 private:
  struct Slot {
    const SceneObject* key = nullptr;
    PhysicsRecord* record = nullptr;
  };
  std::size_t Home(const SceneObject* key) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half taken, or none
  std::size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace platform
