#include "save/SaveGame.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The save is written by hand to keep it off the heap; it must read exactly as dump writes it.
TEST(SaveGameJson, HandWrittenTextIsTheTextDumpGives) {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  const SaveGame cases[] = {
      {0, 0}, {7, 8}, {kMost, kMost}, {0, std::numeric_limits<std::int32_t>::min()}};
  for (const SaveGame& save : cases) {
    std::string text = "kept ";
    AppendJson(save, text);
    EXPECT_EQ(text, "kept " + nlohmann::ordered_json(save).dump());
  }
}

}  // namespace
