#include "platform/data/DataCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "save/GameSaverSettings.h"
#include "support/TestSupport.h"

namespace {

using Quorvel::GameSaver::GameSaverSettings;

testsupport::DataDir SmallGame() {
  testsupport::DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Scene("Boot", R"([{"name": "Thing"}])");
  d.Template("Part", R"({"name": "Part"})");
  d.Assets("channels.json", R"({"Ping": {"type": "VoidEvent"}, "Count": {"type": "IntEvent"}})");
  d.Raw("resources/GameSaverSettings.json",
        R"({"type": "GameSaverSettings", "_saveName": "Mine"})");
  return d;
}

// A simulation plays many runs on one load: each takes a catalog made afresh from it.
TEST(DataCatalog, AFreshCatalogSharesTheFilesAndMakesAssetsOfItsOwnAsALoadWould) {
  const testsupport::DataDir dir = SmallGame();
  const auto loaded = platform::DataCatalog::Load(dir.Path());
  auto* original =
      dynamic_cast<GameSaverSettings*>(loaded->Assets().FindResource("GameSaverSettings"));
  ASSERT_NE(original, nullptr);
  original->SetSaveName("Changed by a run");

  const auto fresh = loaded->Fresh();
  EXPECT_EQ(fresh->FindScene("Boot"), loaded->FindScene("Boot")) << "the scene files are shared";
  EXPECT_EQ(fresh->FindTemplate("Part"), loaded->FindTemplate("Part"));
  EXPECT_EQ(fresh->Game().boot, "Boot");
  EXPECT_EQ(fresh->Directory(), loaded->Directory());
  EXPECT_EQ(fresh->Assets().Count(), loaded->Assets().Count());
  for (const char* name : {"Ping", "Count"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(fresh->Assets().Find(name), nullptr);
    EXPECT_NE(fresh->Assets().Find(name), loaded->Assets().Find(name)) << "an asset of its own";
    EXPECT_EQ(fresh->Assets().Find(name)->TypeName(), loaded->Assets().Find(name)->TypeName());
  }
  auto* own = dynamic_cast<GameSaverSettings*>(fresh->Assets().FindResource("GameSaverSettings"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->SaveName(), "Mine") << "made from its definition, not copied from a played one";

  // Catalogs are made afresh on several threads at once.
  std::vector<std::string> names(4);
  std::vector<std::thread> makers;
  for (std::string& name : names)
    makers.emplace_back([&] {
      const auto made = loaded->Fresh();
      name = dynamic_cast<GameSaverSettings*>(made->Assets().FindResource("GameSaverSettings"))
                 ->SaveName();
    });
  for (auto& m : makers) m.join();
  EXPECT_EQ(names, std::vector<std::string>(4, "Mine"));
}

}  // namespace
