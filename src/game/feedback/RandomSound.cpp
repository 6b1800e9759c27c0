#include "game/feedback/RandomSound.h"

#include <algorithm>
#include <utility>

#include "platform/base/Random.h"

namespace Quorvel::Pellatrix {

TF_REGISTER_TYPE(Quorvel::Pellatrix::RandomSound, "RandomSound", Asset);

void RandomSound::Describe(platform::TypeBuilder<RandomSound>& t) {
  t.Field("sounds", &RandomSound::sounds);
  t.Field("sequential", &RandomSound::sequential);
  t.Operation("Reset", &RandomSound::Reset);
}

const platform::AudioClip& RandomSound::GetSound() {
  if (!shuffledSounds || shuffledSounds->size() != sounds.size()) shuffledSounds = sounds;
  if (currentIndex >= static_cast<int>(shuffledSounds->size())) {
    if (!sequential) Shuffle();
    currentIndex = 0;
  }
  return *shuffledSounds->at(static_cast<std::size_t>(currentIndex++));
}

void RandomSound::Shuffle() {
  // One key per clip, drawn in the present order, then a stable sort: clips with equal keys
  // keep their order, so a given seed always gives the same pass.
  const int n = static_cast<int>(shuffledSounds->size());
  std::vector<std::pair<int, Clip>> keyed;
  keyed.reserve(shuffledSounds->size());
  for (const Clip& clip : *shuffledSounds) keyed.emplace_back(platform::Random::Range(0, n), clip);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) (*shuffledSounds)[i] = keyed[i].second;
}

}  // namespace Quorvel::Pellatrix
