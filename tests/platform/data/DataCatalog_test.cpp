/*
 * Checks that a catalog loaded from a data directory can be reused and that broken data is
 * reported precisely. The first tests load a catalog, derive others with `Fresh()` or
 * `LoadKnownSound`, and compare them with the plain load: pointers tell what is shared and what is
 * made anew, and threads repeat the work at once. The bad-data tests write small directories in
 * which one thing is wrong, run load and engine check through one helper, and look for file, JSON
 * path and offending text in the message.
 */
#include "platform/data/DataCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/feedback/RandomSound.h"
#include "platform/core/Engine.h"
#include "platform/data/Errors.h"
#include "save/GameSaverSettings.h"
#include "support/TestSupport.h"

namespace {

using Quorvel::GameSaver::GameSaverSettings;
using testsupport::DataDir;

// Holds one of each kind the fresh-catalog test compares: a scene, a template, two assets of
// different types and a resource. The save name "Mine" exists only in the resource file, so
// reading it back later proves that the object was built from its definition.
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
  // The cast yields null both for a missing resource and for one of another type, so this stops
  // the test before the pointer is used.
  ASSERT_NE(original, nullptr);
  // Spoils the loaded catalog's object before `Fresh()` runs. A fresh catalog that copied live
  // objects would then show this name instead of "Mine".
  original->SetSaveName("Changed by a run");

  const auto fresh = loaded->Fresh();
  // Compares addresses, not contents: equal pointers mean that the scene was not parsed or copied
  // again. The assets below are held to the opposite, different pointers with equal type names.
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
  // The vector has its full size of four before any thread starts and never grows, so each
  // thread's reference stays valid and each writes a string of its own without a lock.
  for (std::string& name : names)
    makers.emplace_back([&] {
      const auto made = loaded->Fresh();
      name = dynamic_cast<GameSaverSettings*>(made->Assets().FindResource("GameSaverSettings"))
                 ->SaveName();
    });
  // Joining comes before the comparison because it makes the threads' writes visible here;
  // destroying a thread that is still joinable would also end the program.
  for (auto& m : makers) m.join();
  EXPECT_EQ(names, std::vector<std::string>(4, "Mine"));
}

// A fresh catalog reads each definition with the look-ups its load made: an asset naming others
// holds the fresh catalog's own, in the order given.
TEST(DataCatalog, AFreshCatalogsAssetsNameTheAssetsOfTheSameCatalog) {
  const auto loaded = platform::DataCatalog::Load(std::string(TF_SOURCE_DIR) + "/data");
  const auto fresh = loaded->Fresh();
  // Both catalogs go through the same check, each against its own assets. If the fresh one had
  // kept pointers to the loaded catalog's clips, the comparison would fail on the second pass
  // only.
  for (const auto* catalog : {loaded.get(), fresh.get()}) {
    auto* sounds =
        dynamic_cast<Quorvel::Pellatrix::RandomSound*>(catalog->Assets().Find("BadSounds"));
    ASSERT_NE(sounds, nullptr);
    // `GetSound()` is called once per clip, so the first call has to give "SfxBadThud" and the
    // second "SfxBadBuzz". Swapping the names in this list breaks the test.
    for (const char* clip : {"SfxBadThud", "SfxBadBuzz"})
      EXPECT_EQ(&sounds->GetSound(), catalog->Assets().Find(clip)) << clip;
  }
}

// A start of data known sound makes each variant whole only as it is first found, and finds it
// as a load that resolves every variant at once does, from any thread.
TEST(DataCatalog, DataKnownSoundMakesEachVariantWholeWhenFirstFoundAsALoadWould) {
  const std::string shipped = std::string(TF_SOURCE_DIR) + "/data";
  const auto whole = platform::DataCatalog::Load(shipped);
  const auto known = platform::DataCatalog::LoadKnownSound(shipped);
  EXPECT_FALSE(whole->KnownSound());
  EXPECT_TRUE(known->KnownSound());
  std::vector<std::string> variants;
  for (const auto& [name, def] : whole->SceneDefs())
    if (!def.variantOf.empty()) variants.push_back(name);
  // With an empty list the loops below would run zero times and pass without checking anything.
  ASSERT_FALSE(variants.empty()) << "the shipped levels have variants";
  for (const std::string& name : variants) {
    ASSERT_TRUE(known->HasScene(name)) << name;
    // The look-up goes through a catalog made fresh from the known-sound one, so variants have to
    // be findable there too, not only in the catalog that was loaded.
    EXPECT_FALSE(known->Fresh()->FindScene(name) == nullptr) << name;
  }
  // Overrides are compared by count alone, not by content. Neither side may still be `pending`, so
  // a variant that was found but not made whole counts as different even when the other fields
  // agree.
  const auto sameScene = [](const platform::SceneDef& a, const platform::SceneDef& b) {
    return a.data == b.data && a.variantOf == b.variantOf && a.readable == b.readable &&
           a.overrides.size() == b.overrides.size() && !a.pending && !b.pending;
  };
  // Found on several threads at once, each variant as the load makes it.
  const auto other = platform::DataCatalog::LoadKnownSound(shipped);
  // One slot for each pair of thread and variant. The element type is int because
  // `std::vector<bool>` packs neighbours into shared bits, and threads writing those side by side
  // would race.
  std::vector<int> same(variants.size() * 4, 0);
  std::vector<std::thread> finders;
  // `t` is captured by value since the loop changes it while earlier threads are running; the rest
  // is captured by reference and outlives the joins below.
  for (std::size_t t = 0; t < 4; ++t)
    finders.emplace_back([&, t] {
      for (std::size_t i = 0; i < variants.size(); ++i) {
        // Each thread starts one variant further on, so different variants are first asked for at
        // the same time. With five variants, thread 3 visits 3, 4, 0, 1, 2 and writes its results
        // to slots 15 to 19.
        const std::string& name = variants[(i + t) % variants.size()];
        same[t * variants.size() + i] = sameScene(*other->FindScene(name), *whole->FindScene(name));
      }
    });
  for (auto& f : finders) f.join();
  EXPECT_EQ(same, std::vector<int>(same.size(), 1));
  // Every scene, listed or found.
  ASSERT_EQ(known->SceneDefs().size(), whole->SceneDefs().size());
  // Every definition has to be whole by now, and `FindScene` has to return the address of the
  // listed entry itself, not of a second copy.
  for (const auto& [name, def] : known->SceneDefs()) {
    EXPECT_TRUE(sameScene(def, *whole->FindScene(name))) << name;
    EXPECT_EQ(known->FindScene(name), &def) << name;
  }
}

// A file to write into a test directory; `path` is relative to the directory's root, and `text` is
// written as it stands so that it can be invalid JSON.
struct File {
  std::string path;
  std::string text;
};

struct BadDataCase {
  const char* name;
  // Usually one file, but a duplicate name needs two: there the error is expected in
  // "assets/b.json", the second of them.
  std::vector<File> files;
  // What the message must hold: the file, the JSON path, and the offending key, type or value.
  std::string file, path, quoted;
};

// Left open on purpose: `Calls` adds the call and the closing brackets. The Button is the second
// component, which is why the expected paths of the call cases run through
// "/objects/0/components/1/onClick/0".
const std::string kButtonOn = R"([{"name": "A", "components": [{"type": "ConsolePrinter"},
    {"type": "Button", "onClick": [)";

std::string Scene(const std::string& objects) {
  return "{\"objects\": " + objects + "}";
}
// The suffix closes the onClick list, the Button, the component list, object A and the object
// list, in that order; `Scene` then closes the outermost brace.
std::string Calls(const std::string& call) {
  return Scene(kButtonOn + call + "]}]}]");
}

// What loading the directory and building its scenes and templates throws first, as a run
// starts; "" when the data is sound.
std::string FirstError(const DataDir& data) {
  // Some mistakes may surface in the load and others in the engine's check, so one try block
  // covers both. Only `DataError` is turned into text; an exception of another type escapes and
  // fails the test.
  try {
    const std::unique_ptr<platform::DataCatalog> catalog = platform::DataCatalog::Load(data.Path());
    platform::Engine engine(*catalog);
    engine.CheckData();
  } catch (const platform::DataError& e) {
    return e.what();
  }
  return "";
}

TEST(DataCatalogBadData, EachBrokenDirectoryNamesFilePathAndTheOffendingText) {
  const BadDataCase cases[] = {
      {"unknown component type",
       {{"scenes/Boot.json", Scene(R"([{"name": "A", "components": [{"type": "Nope"}]}])")}},
       "scenes/Boot.json",
       "/objects/0/components/0/type",
       "\"Nope\""},
      {"unknown component type in a template",
       {{"templates/Crate.json",
         R"({"object": {"name": "Crate", "components": [{"type": "Nope"}]}})"}},
       "templates/Crate.json",
       "/object/components/0/type",
       "\"Nope\""},
      {"unknown asset type",
       {{"assets/Things.json", R"({"Thing": {"type": "Gizmo"}})"}},
       "assets/Things.json",
       "/Thing/type",
       "\"Gizmo\""},
      {"unknown field",
       {{"scenes/Boot.json",
         Scene(R"([{"name": "A", "components": [{"type": "Text", "colour": [1, 0, 0]}]}])")}},
       "scenes/Boot.json",
       "/objects/0/components/0/colour",
       "\"colour\""},
      {"unknown object key",
       {{"scenes/Boot.json", Scene(R"([{"name": "A", "children": [{"name": "B", "size": 2}]}])")}},
       "scenes/Boot.json",
       "/objects/0/children/0/size",
       "\"size\""},
      {"wrong value kind",
       {{"scenes/Boot.json",
         Scene(R"([{"name": "A", "components": [{"type": "Text", "size": "big"}]}])")}},
       "scenes/Boot.json",
       "/objects/0/components/0/size",
       "\"big\""},
      {"wrong value kind in an asset",
       {{"assets/Looks.json", R"({"Red": {"type": "Material", "color": "red"}})"}},
       "assets/Looks.json",
       "/Red/color",
       "\"red\""},
      {"missing asset",
       {{"scenes/Boot.json", Calls(R"({"asset": "Ghost", "call": "Raise"})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/asset",
       "\"Ghost\""},
      {"missing object path",
       {{"scenes/Boot.json", Calls(R"({"object": "Nowhere", "call": "SetActive", "arg": false})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/object",
       "\"Nowhere\""},
      {"missing component on the object",
       {{"scenes/Boot.json", Calls(R"({"object": "A", "component": "Text", "call": "SetText"})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/component",
       "Text"},
      {"unknown operation",
       {{"scenes/Boot.json", Calls(R"({"object": "A", "call": "Explode"})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/call",
       "\"Explode\""},
      {"wrong overload",
       {{"scenes/Boot.json",
         Calls(R"j({"object": "A", "component": "ConsolePrinter", "call": "Print(bool)"})j")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/call",
       "\"Print(bool)\""},
      {"fixed argument of the wrong kind",
       {{"scenes/Boot.json",
         Calls(R"j({"object": "A", "call": "SetActive(bool)", "arg": "yes"})j")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/arg",
       "\"yes\""},
      {"bad JSON",
       {{"scenes/Boot.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
       "scenes/Boot.json",
       "/",
       "line 2, column 16"},
      {"duplicate asset name",
       {{"assets/a.json", R"({"Dup": {"type": "VoidEvent"}})"},
        {"assets/b.json", R"({"Dup": {"type": "VoidEvent"}})"}},
       "assets/b.json",
       "/Dup",
       "\"Dup\""},
      {"bad service delay",
       {{"game.json", R"({"boot": "Boot", "services": {"publisherInitDelay": "soon"}})"}},
       "game.json",
       "/services/publisherInitDelay",
       "\"soon\""},
      {"missing boot scene",
       {{"game.json", R"({"boot": "Start"})"}},
       "game.json",
       "/boot",
       "\"Start\""},
  };
  for (const BadDataCase& c : cases) {
    DataDir data;
    // A sound Boot scene goes in first so that the case's own mistake is the one found. The case's
    // files follow, since many of them supply scenes/Boot.json themselves.
    data.Scene("Boot", R"([{"name": "A"}])");
    for (const File& f : c.files) data.Raw(f.path, f.text);
    const std::string error = FirstError(data);
    // File and path have to stand together as "file: path", while the quoted text may be anywhere
    // in the message.
    EXPECT_NE(error.find(data.FileAt(c.file) + ": " + c.path), std::string::npos)
        << c.name << ": " << error;
    EXPECT_NE(error.find(c.quoted), std::string::npos) << c.name << ": " << error;
  }
}

// The counterpart to the broken cases: a Text with size 30 passes where "big" is refused, so
// `FirstError` does not report an error for everything.
TEST(DataCatalogBadData, ASoundDirectoryLoadsAndChecksClean) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "Text", "size": 30}]}])");
  EXPECT_EQ(FirstError(data), "");
}

}  // namespace
