#pragma once

#include <optional>
#include <vector>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/device/AudioClip.h"
#include "platform/object/Asset.h"

namespace Quorvel::Pellatrix {

// A set of interchangeable clips handed out one by one: in the given order every pass, or
// (not sequential) in a fresh shuffle of the previous pass once a pass is complete. Every user
// of the asset shares its order and position for the run.
class RandomSound : public platform::Asset {
 public:
  using Clip = platform::Handle<platform::AudioClip>;
  static void Describe(platform::TypeBuilder<RandomSound>& t);

  const platform::AudioClip& GetSound();
  // Makes the present order's list ahead of the first request (which would make it otherwise),
  // so that the first clip handed out in play takes nothing from the heap.
  void PrepareOrder();
  // Back to the first clip of the present order, which is kept.
  void Reset() { currentIndex = 0; }
  // Replaces the clips at run time: the next request starts over from their given order, at the
  // present index. (The present order is dropped whatever the number of clips: an order of as
  // many clips as before would otherwise go on handing out the old ones.)
  void SetSounds(std::vector<Clip> clips) {
    sounds = std::move(clips);
    shuffledSounds.reset();
  }

 private:
  void Shuffle();

  std::vector<Clip> sounds;
  bool sequential = false;
  std::optional<std::vector<Clip>> shuffledSounds;
  int currentIndex = 0;
};

}  // namespace Quorvel::Pellatrix
