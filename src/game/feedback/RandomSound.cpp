#include "game/feedback/RandomSound.h"

#include <algorithm>
#include <utility>

#include "platform/base/BlockPool.h"
#include "platform/base/Random.h"
#include "platform/data/TypeBuilder.h"

namespace Quorvel::Pellatrix {

TF_REGISTER_TYPE(Quorvel::Pellatrix::RandomSound, "RandomSound", Asset);

void RandomSound::Describe(platform::TypeBuilder<RandomSound>& t) {
  t.Field("sounds", &RandomSound::sounds).Explain("the clips played one after another");
  t.Field("sequential", &RandomSound::sequential)
      .Explain("every pass in the given order; false: each pass after the first is reshuffled");
  t.Operation("Reset", &RandomSound::Reset);
}

void RandomSound::PrepareOrder() {
  if (!shuffledSounds || shuffledSounds->size() != sounds.size()) shuffledSounds = sounds;
}

const platform::AudioClip& RandomSound::GetSound() {
  PrepareOrder();
  if (currentIndex >= static_cast<int>(shuffledSounds->size())) {
    if (!sequential) Shuffle();
    currentIndex = 0;
  }
  return *shuffledSounds->at(static_cast<std::size_t>(currentIndex++));
}

void RandomSound::Shuffle() {
  // One key per clip, drawn in the present order, then sorted by key and, for equal keys, by
  // present place (a stable sort without its buffer): a given seed always gives the same pass.
  // The scratch lists come from the block pool, so a new pass takes nothing from the heap.
  const int n = static_cast<int>(shuffledSounds->size());
  using Keyed = std::pair<int, std::size_t>;
  std::vector<Keyed, platform::PoolAllocator<Keyed>> keyed;
  keyed.reserve(shuffledSounds->size());
  for (std::size_t i = 0; i < shuffledSounds->size(); ++i)
    keyed.emplace_back(platform::Random::Range(0, n), i);
  std::sort(keyed.begin(), keyed.end());
  const std::vector<Clip, platform::PoolAllocator<Clip>> before(shuffledSounds->begin(),
                                                                shuffledSounds->end());
  for (std::size_t i = 0; i < keyed.size(); ++i) (*shuffledSounds)[i] = before[keyed[i].second];
}

}  // namespace Quorvel::Pellatrix
