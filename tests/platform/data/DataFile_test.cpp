/*
 * Checks how an Image's sprite text from a scene becomes something to draw. A helper writes a
 * one-image scene around the given sprite, then an engine either starts on it and the image is
 * inspected, or checks it and has to throw.
 */
#include "platform/data/DataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "platform/ui/Image.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// `sprite` is spliced in as JSON, so a string must bring its own quotes; that also lets a caller
// pass a bare null. The image's own shape is a circle, which tells it apart from the star sprite.
DataDir WithImage(const std::string& sprite) {
  DataDir data;
  data.Raw("sprites/star.png", "png")
      .Game(R"({"boot": "Ui"})")
      .Scene("Ui", R"([{"name": "Star", "components": [{"type": "Image", "shape": "circle",
          "sprite": )" +
                       sprite + "}]}]");
  return data;
}

TEST(DataFileTest, SpritesNameAFileUnderDataOrABuiltInShape) {
  {
    const DataDir data = WithImage(R"("sprites/star.png")");
    TestEngine engine(data, "Ui");
    const auto& image = *engine.Object("Star").GetComponent<platform::Image>();
    EXPECT_EQ(image.GetSprite().Name(), "sprites/star.png");
    EXPECT_TRUE(std::filesystem::exists(image.GetSprite().Path())) << "the full path, for drawing";
  }
  {
    TestEngine engine(WithImage(R"("shape:star")"), "Ui");
    const auto& image = *engine.Object("Star").GetComponent<platform::Image>();
    EXPECT_EQ(image.GetSprite().Name(), "shape:star");
    EXPECT_EQ(image.DrawnShape(), platform::Shape::Star);
  }
  {
    TestEngine engine(WithImage("null"), "Ui");
    EXPECT_EQ(engine.Object("Star").GetComponent<platform::Image>()->DrawnShape(),
              platform::Shape::Circle)
        << "no sprite: the image's own shape";
  }
}

TEST(DataFileTest, NamesOutsideTheDataDirectoryOrMissingFilesAreDataErrors) {
  for (const char* bad :
       {R"("sprites/none.png")", R"("../star.png")", R"("/tmp/star.png")", R"("shape:hexagon")"}) {
    SCOPED_TRACE(bad);
    DataDir data = WithImage(bad);
    // Loading stands outside the expectation: a bad sprite name must pass the load and be refused
    // only by `CheckData`.
    auto catalog = platform::DataCatalog::Load(data.Path());
    platform::Engine engine(*catalog);
    EXPECT_THROW(engine.CheckData(), platform::DataError);
  }
}

}  // namespace
