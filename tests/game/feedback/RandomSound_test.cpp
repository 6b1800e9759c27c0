/*
 * Tests the order in which a set of clips hands out its sounds, straight from a loaded data
 * catalogue and without an engine. Clip names are single letters, so a run of requests reads as a
 * string such as "ABCABCA". Shuffles are checked by seeding the shared random generator, working
 * out the expected order with the same draws, then seeding again before the set is asked. For that
 * reason the order of draws and seeds within a test matters.
 */
#include "game/feedback/RandomSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/data/DataCatalog.h"
#include "support/TestSupport.h"

using Quorvel::Pellatrix::RandomSound;
using testsupport::DataDir;

namespace {

// Clips A, B, C (and D, kept out of the sets) in one shuffled and one sequential set.
class RandomSoundTest : public ::testing::Test {
 protected:
  RandomSoundTest() {
    data_.Game(R"({"boot": "B"})").Scene("B", "[]").Assets("sounds", R"({
      "A": {"type": "AudioClip", "synth": {"freq": 440}},
      "B": {"type": "AudioClip", "synth": {"freq": 550}},
      "C": {"type": "AudioClip", "synth": {"freq": 660}},
      "D": {"type": "AudioClip", "synth": {"freq": 770}},
      "Shuffled": {"type": "RandomSound", "sounds": ["A", "B", "C"]},
      "Sequential": {"type": "RandomSound", "sounds": ["A", "B", "C"], "sequential": true},
      "Solo": {"type": "RandomSound", "sounds": ["A"]},
      "SoloSequential": {"type": "RandomSound", "sounds": ["A"], "sequential": true}})");
    catalog_ = platform::DataCatalog::Load(data_.Path());
    platform::Random::Seed(42);
  }

  RandomSound& Set(const std::string& name) {
    // The name has to be a RandomSound in the catalogue, since the result of the cast is
    // dereferenced directly.
    return *dynamic_cast<RandomSound*>(catalog_->Assets().Find(name));
  }
  RandomSound::Clip Clip(const std::string& name) {
    return RandomSound::Clip(dynamic_cast<platform::AudioClip*>(catalog_->Assets().Find(name)));
  }
  static std::string Take(RandomSound& set, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += set.GetSound().Name();
    return out;
  }
  // The order a reshuffle of `order` gives: one key per clip in [0, n), drawn in order, then a
  // stable sort by key.
  static std::string Reshuffled(const std::string& order) {
    // For "ABC" with keys 2, 0, 2 the result is "BAC". The draws advance the shared generator, so
    // a second call continues where the first stopped.
    std::vector<std::pair<int, char>> keyed;
    for (char c : order)
      keyed.emplace_back(platform::Random::Range(0, static_cast<int>(order.size())), c);
    // Keys can repeat, and clips with equal keys have to keep their earlier order to match the
    // set.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& k : keyed) out += k.second;
    return out;
  }

  DataDir data_;
  std::unique_ptr<platform::DataCatalog> catalog_;
};

TEST_F(RandomSoundTest, ShuffledSetPlaysTheGivenOrderFirstThenReshufflesEachPass) {
  platform::Random::Seed(42);
  // The two predictions use the generator in the order the set will: three keys for the second
  // pass, then three for the third. They match only if the first pass draws nothing.
  const std::string second = Reshuffled("ABC");
  const std::string third = Reshuffled(second);
  platform::Random::Seed(42);
  RandomSound& set = Set("Shuffled");
  EXPECT_EQ(Take(set, 3), "ABC");
  EXPECT_EQ(Take(set, 3), second);
  EXPECT_EQ(Take(set, 3), third) << "each pass reorders the one before it";
}

TEST_F(RandomSoundTest, TheSameSeedGivesTheSameShuffle) {
  auto run = [](std::uint64_t seed) {
    // Each run loads its own catalogue, because a set keeps its order and position between
    // requests and a used one would not start from "ABCD".
    DataDir data;
    data.Game(R"({"boot": "B"})").Scene("B", "[]").Assets("sounds", R"({
      "A": {"type": "AudioClip", "synth": {}}, "B": {"type": "AudioClip", "synth": {}},
      "C": {"type": "AudioClip", "synth": {}}, "D": {"type": "AudioClip", "synth": {}},
      "Set": {"type": "RandomSound", "sounds": ["A", "B", "C", "D"]}})");
    auto catalog = platform::DataCatalog::Load(data.Path());
    platform::Random::Seed(seed);
    return Take(*dynamic_cast<RandomSound*>(catalog->Assets().Find("Set")), 40);
  };
  const std::string first = run(7);
  EXPECT_EQ(run(7), first);
  std::string cycled;
  for (int i = 0; i < 10; ++i) cycled += "ABCD";
  EXPECT_NE(first, cycled) << "the later passes are shuffled";
}

TEST_F(RandomSoundTest, SequentialSetCyclesWithoutDrawing) {
  platform::Random::Seed(42);
  // Notes the first number after the seed. If the set drew anything, the same call after the
  // requests would give a later number of the sequence.
  const int nextDraw = platform::Random::Range(0, 1000);
  platform::Random::Seed(42);
  EXPECT_EQ(Take(Set("Sequential"), 7), "ABCABCA");
  EXPECT_EQ(platform::Random::Range(0, 1000), nextDraw);
}

TEST_F(RandomSoundTest, ASingleClipIsAlwaysTheAnswer) {
  EXPECT_EQ(Take(Set("Solo"), 4), "AAAA");
  EXPECT_EQ(Take(Set("SoloSequential"), 4), "AAAA");
}

TEST_F(RandomSoundTest, ResetMidPassRestartsThePresentOrder) {
  RandomSound& set = Set("Shuffled");
  // Uses up the first pass, so that the order under test is a reshuffled one and a restart can be
  // told from a return to the given order.
  Take(set, 3);
  const std::string pass = Take(set, 2);
  set.Reset();
  platform::Random::Seed(42);
  const int nextDraw = platform::Random::Range(0, 1000);
  platform::Random::Seed(42);
  // Three requests complete the pass without a draw, so the reshuffle waits for the request after
  // the last clip.
  const std::string again = Take(set, 3);
  EXPECT_EQ(again.substr(0, 2), pass);
  EXPECT_EQ(platform::Random::Range(0, 1000), nextDraw) << "nothing was reshuffled";
}

TEST_F(RandomSoundTest, ReplacedClipsRestartFromTheirGivenOrderKeepingTheIndex) {
  // The new clips, by name; two requests of the first pass (A, B) have been answered.
  for (const std::string given : {"DCBA", "CDA"}) {
    SCOPED_TRACE(given);
    // Reloading gives each round an untouched set, still at the start of its first pass.
    catalog_ = platform::DataCatalog::Load(data_.Path());
    RandomSound& set = Set("Shuffled");
    EXPECT_EQ(Take(set, 2), "AB");
    std::vector<RandomSound::Clip> clips;
    for (const char name : given) clips.push_back(Clip(std::string(1, name)));
    set.SetSounds(clips);
    // With "DCBA" the two remaining requests give "BA"; with "CDA" only "A" is left.
    EXPECT_EQ(Take(set, static_cast<int>(given.size()) - 2), given.substr(2))
        << "from index 2 of the new given order";
    // Seeding here is early enough because the reshuffle happens on the next request. It draws one
    // key per new clip, four or three, not the old count.
    platform::Random::Seed(9);
    const std::string next = Reshuffled(given);
    platform::Random::Seed(9);
    EXPECT_EQ(Take(set, static_cast<int>(given.size())), next)
        << "the new pass, a reshuffle of the new clips, begins at the new end";
  }
}

}  // namespace
