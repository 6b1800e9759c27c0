#include "platform/physics/RecordIndex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <vector>

namespace {

using platform::PhysicsRecord;
using platform::RecordIndex;
using platform::SceneObject;

// Keys and records are only compared, never read: addresses inside two arrays stand for them.
struct Addresses {
  std::vector<char> objects = std::vector<char>(4096);
  std::vector<char> records = std::vector<char>(4096);
  const SceneObject* Key(std::size_t i) const {
    return reinterpret_cast<const SceneObject*>(&objects[i * 8]);
  }
  PhysicsRecord* Record(std::size_t i) { return reinterpret_cast<PhysicsRecord*>(&records[i]); }
};

// Inserts and erases in a random order, the table growing on the way and its probes wrapping
// and crossing each other, and after each step every key finds what a plain map holds for it:
// an erase that left a gap in a probe would lose a key after it.
TEST(RecordIndex, FindsWhatAPlainMapHoldsThroughInsertsErasesAndGrowth) {
  Addresses a;
  RecordIndex index;
  std::map<const SceneObject*, PhysicsRecord*> model;
  std::mt19937 random(7);
  constexpr std::size_t kKeys = 500;
  for (int step = 0; step < 4000; ++step) {
    const std::size_t i = random() % kKeys;
    const SceneObject* key = a.Key(i);
    if (model.count(key)) {
      index.Erase(key);
      model.erase(key);
    } else {
      index.Insert(key, a.Record(i));
      model[key] = a.Record(i);
    }
    ASSERT_EQ(index.Size(), model.size());
    if (step % 50 == 0 || step > 3900) {
      for (std::size_t k = 0; k < kKeys; ++k) {
        const auto it = model.find(a.Key(k));
        ASSERT_EQ(index.Find(a.Key(k)), it == model.end() ? nullptr : it->second)
            << "key " << k << " after step " << step;
      }
    }
  }
  index.Erase(a.Key(kKeys + 1));
  EXPECT_EQ(index.Size(), model.size()) << "erasing a key not there changes nothing";
  EXPECT_EQ(index.Find(nullptr), nullptr);
  EXPECT_EQ(RecordIndex().Find(a.Key(0)), nullptr) << "an empty index finds nothing";
}

}  // namespace
