#include "platform/render/DrawListBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/render/BoxFont.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/MeshDrawText.h"
#include "support/TestSupport.h"

namespace {

using platform::Mesh;
using platform::ScreenRect;
using platform::UiFill;
using testsupport::DataDir;
using testsupport::TestEngine;

// A camera at z = -10 looking along +z at four meshes, two of them see-through, a switched-off
// one and a burst of particles; on the UI, a panel over the middle quarter shrunk to half about
// its middle and half faded, holding a slider and a label, then an icon and elements that show
// nothing.
DataDir SmallScene() {
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Assets("materials", R"({"Red": {"type": "Material", "color": [1, 0, 0, 1]},
    "Glass": {"type": "Material", "color": [0, 0, 1, 0.5]}})");
  d.Raw("sprites/dot.png", "not read before a window draws it");
  d.Scene("Boot", R"([
    {"name": "Eye", "position": [0, 0, -10],
     "components": [{"type": "Camera", "background": [0.1, 0.2, 0.3, 1]}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 2}]},
    {"name": "Far", "position": [0, 0, 5], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Red"]}]},
    {"name": "Pane", "position": [0, 0, 2],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": ["Glass"]}]},
    {"name": "Near", "position": [0, 0, 0],
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": ["Red"]}]},
    {"name": "Mist", "position": [0, 0, 4],
     "components": [{"type": "MeshRenderer", "mesh": "torus", "materials": ["Glass"]}]},
    {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]},
    {"name": "Sparks", "position": [1, 2, 3],
     "components": [{"type": "ParticleSystem", "count": 3, "size": 0.5, "lifetime": 1,
                     "color": [1, 1, 0, 1]}]},
    {"name": "Panel", "scale": [0.5, 0.5, 1], "components": [
      {"type": "UIRect", "anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.75]},
      {"type": "CanvasGroup", "alpha": 0.5},
      {"type": "Image", "shape": "circle"},
      {"type": "TestPointerProbe", "label": "P", "logFrames": false}],
     "children": [
      {"name": "Bar", "components": [
        {"type": "UIRect", "anchorMax": [1, 0.25]},
        {"type": "Slider", "value": 0.25}]},
      {"name": "Label", "components": [
        {"type": "UIRect", "anchorMin": [0, 0.5]},
        {"type": "Text", "text": "A<b>B</b>", "size": 48, "align": "left"}]}]},
    {"name": "Icon", "components": [
      {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [10, 20]},
      {"type": "Image", "sprite": "sprites/dot.png", "color": [1, 1, 1, 0.75]}]},
    {"name": "Clear", "components": [{"type": "UIRect"}, {"type": "Image", "color": [1, 1, 1, 0]}]},
    {"name": "Gone", "components": [{"type": "UIRect"}, {"type": "CanvasGroup", "alpha": 0},
                                    {"type": "Image"}]}])");
  return d;
}

void ExpectRect(const ScreenRect& got, const ScreenRect& want, const std::string& what) {
  EXPECT_FLOAT_EQ(got.left, want.left) << what;
  EXPECT_FLOAT_EQ(got.top, want.top) << what;
  EXPECT_FLOAT_EQ(got.right, want.right) << what;
  EXPECT_FLOAT_EQ(got.bottom, want.bottom) << what;
}

void ExpectColor(platform::Color got, platform::Color want, const std::string& what) {
  EXPECT_FLOAT_EQ(got.r, want.r) << what;
  EXPECT_FLOAT_EQ(got.g, want.g) << what;
  EXPECT_FLOAT_EQ(got.b, want.b) << what;
  EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

class DrawListBuilderTest : public testing::Test {
 protected:
  DrawListBuilderTest() {
    engine_.Object("Sparks").GetComponent<platform::ParticleSystem>()->Play();
  }
  const platform::DrawList& Build() {
    builder_.Build(engine_.Get(), list_);
    return list_;
  }

  platform::Font font_ = platform::BoxFont();
  TestEngine engine_{SmallScene()};
  platform::DrawListBuilder builder_{&font_};
  platform::DrawList list_;
};

TEST_F(DrawListBuilderTest, TheWorldIsSeenFromTheCameraSolidNearToFarThenSeeThroughFarToNear) {
  const platform::DrawList& list = Build();
  ASSERT_TRUE(list.camera);
  EXPECT_FLOAT_EQ(list.camera->position.z, -10);
  EXPECT_FLOAT_EQ(list.camera->fov, 40);
  ExpectColor(list.background, {0.1f, 0.2f, 0.3f, 1}, "background");
  // Intensity 2 less the ambient share of 0.45; shining along +z, so the light lies behind.
  ExpectColor(list.light.light, {1.1f, 1.1f, 1.1f, 1}, "light");
  EXPECT_FLOAT_EQ(list.light.toLight.z, -1);
  EXPECT_FLOAT_EQ(list.light.ambient, 0.45f);

  struct MeshCase {
    Mesh mesh;
    float z, scale, alpha;
    bool seeThrough;
  };
  const std::vector<MeshCase> expected = {{Mesh::Sphere, 0, 1, 1, false},
                                          {Mesh::Cube, 5, 2, 1, false},
                                          {Mesh::Torus, 4, 1, 0.5f, true},
                                          {Mesh::Plane, 2, 1, 0.5f, true}};
  ASSERT_EQ(list.meshes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const platform::MeshDraw& got = list.meshes[i];
    const MeshCase& want = expected[i];
    EXPECT_EQ(got.mesh, want.mesh) << i;
    EXPECT_FLOAT_EQ(got.position.z, want.z) << i;
    EXPECT_FLOAT_EQ(got.scale.y, want.scale) << i;
    EXPECT_FLOAT_EQ(got.color.a, want.alpha) << i;
    EXPECT_EQ(got.seeThrough, want.seeThrough) << i;
  }

  ASSERT_EQ(list.particles.size(), 3u);
  for (const platform::ParticleDraw& p : list.particles) {
    EXPECT_FLOAT_EQ(p.position.y, 2);
    EXPECT_FLOAT_EQ(p.halfSize, 0.25f);
    ExpectColor(p.color, {1, 1, 0, 1}, "a new particle");
  }
}

// Each build starts from the last one's order; whatever moves, comes or goes between builds, the
// order is the one a fresh build would give, ties kept in the scene's order.
TEST_F(DrawListBuilderTest, FrameAfterFrameTheOrderFollowsWhatMovesComesAndGoes) {
  const auto at = [this](const char* name, float z) {
    engine_.Object(name).GetTransform().SetPosition({0, 0, z});
  };
  const auto renderer = [this](const char* name) {
    return engine_.Object(name).GetComponent<platform::MeshRenderer>();
  };
  using Drawn = std::vector<std::pair<Mesh, float>>;  // mesh and z, in drawing order
  const struct Step {
    const char* what;
    std::function<void()> change;
    Drawn order;
  } steps[] = {
      {"as loaded",
       [] {},
       {{Mesh::Sphere, 0}, {Mesh::Cube, 5}, {Mesh::Torus, 4}, {Mesh::Plane, 2}}},
      {"the sphere moves behind the cube",
       [&] { at("Near", 6); },
       {{Mesh::Cube, 5}, {Mesh::Sphere, 6}, {Mesh::Torus, 4}, {Mesh::Plane, 2}}},
      {"the torus moves in front of the plane",
       [&] { at("Mist", 1); },
       {{Mesh::Cube, 5}, {Mesh::Sphere, 6}, {Mesh::Plane, 2}, {Mesh::Torus, 1}}},
      {"a renderer is switched on",
       [&] { renderer("Off")->SetEnabled(true); },
       {{Mesh::Cube, 0}, {Mesh::Cube, 5}, {Mesh::Sphere, 6}, {Mesh::Plane, 2}, {Mesh::Torus, 1}}},
      {"another goes: as many as before, not the same",
       [&] { renderer("Pane")->SetEnabled(false); },
       {{Mesh::Cube, 0}, {Mesh::Cube, 5}, {Mesh::Sphere, 6}, {Mesh::Torus, 1}}},
      {"the cube and the sphere tie",
       [&] { at("Far", 6); },
       {{Mesh::Cube, 0}, {Mesh::Cube, 6}, {Mesh::Sphere, 6}, {Mesh::Torus, 1}}},
      {"the row turns round",
       [&] {
         at("Off", 9);
         at("Far", 8);
         at("Near", 7);
       },
       {{Mesh::Sphere, 7}, {Mesh::Cube, 8}, {Mesh::Cube, 9}, {Mesh::Torus, 1}}},
  };
  for (const Step& step : steps) {
    step.change();
    Drawn got;
    for (const platform::MeshDraw& m : Build().meshes) got.emplace_back(m.mesh, m.position.z);
    EXPECT_EQ(got, step.order) << step.what;
  }
}

// The draws are written in the scene's order and moved into drawing order where they lie; any
// shuffle of the scene, with its places in cycles long and short or left alone, comes out near to
// far with every draw whole.
TEST(DrawListBuilder, MeshesInAnyOrderOfTheSceneAreDrawnNearToFar) {
  const struct Case {
    const char* what;
    std::vector<int> depths;  // in the scene's order; the scale of each is its depth + 1
  } cases[] = {
      {"already in order", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"reversed: pairs swapped", {7, 6, 5, 4, 3, 2, 1, 0}},
      {"turned by one: one long cycle", {7, 0, 1, 2, 3, 4, 5, 6}},
      {"cycles of three and two, two left alone", {2, 0, 1, 3, 6, 5, 4, 7}},
      {"one pair swapped at the ends", {7, 1, 2, 3, 4, 5, 6, 0}},
  };
  for (const Case& c : cases) {
    std::string objects =
        R"({"name": "Eye", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";
    for (const int depth : c.depths)
      objects += R"(, {"name": "M", "position": [0, 0, )" + std::to_string(depth) +
                 R"(], "scale": [1, )" + std::to_string(depth + 1) +
                 R"(, 1], "components": [{"type": "MeshRenderer"}]})";
    DataDir d;
    d.Game(R"({"boot": "Boot"})");
    d.Scene("Boot", "[" + objects + "]");
    TestEngine engine(d);
    platform::DrawListBuilder builder(nullptr);
    platform::DrawList list;
    // The second build starts from the first one's order.
    for (int build = 0; build < 2; ++build) {
      builder.Build(engine.Get(), list);
      ASSERT_EQ(list.meshes.size(), c.depths.size()) << c.what;
      for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        EXPECT_FLOAT_EQ(list.meshes[i].position.z, static_cast<float>(i)) << c.what << ", " << i;
        EXPECT_FLOAT_EQ(list.meshes[i].scale.y, static_cast<float>(i + 1)) << c.what << ", " << i;
      }
    }
  }
}

std::vector<std::string> MeshesText(const platform::DrawList& list) {
  std::vector<std::string> out;
  for (const platform::MeshDraw& m : list.meshes) out.push_back(testsupport::MeshDrawText(m));
  return out;
}

// A camera, a row of renderers, one of them hung below a parent that draws too, two sharing a
// material and one on its own.
DataDir ChangingScene() {
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Assets("materials", R"({"Red": {"type": "Material", "color": [1, 0, 0, 1]},
    "Blue": {"type": "Material", "color": [0, 0, 1, 1]}})");
  d.Scene("Boot", R"([
    {"name": "Eye", "position": [0, 1, -10], "components": [{"type": "Camera"}]},
    {"name": "A", "position": [0, 0, 1],
     "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Red"]}]},
    {"name": "B", "position": [1, 0, 2],
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": ["Red"]}]},
    {"name": "Arm", "position": [2, 0, 3], "components": [{"type": "MeshRenderer", "mesh": "cone"}],
     "children": [{"name": "Hand", "position": [0, 1, 1], "components": [
       {"type": "MeshRenderer", "mesh": "torus", "materials": ["Blue"]},
       {"type": "MeshRenderer", "mesh": "plane"}]}]},
    {"name": "C", "position": [3, 0, 4], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
    {"name": "D", "position": [4, 0, 4], "components": [{"type": "MeshRenderer", "mesh": "cube"}]}])");
  return d;
}

// A build that reads only what changed gives, whatever changed, the list a build that reads
// everything gives, order and ties included. Each change is made between two frames, and both
// builds are made after the second.
TEST(DrawListBuilder, ReadingWhatChangedGivesTheListThatReadingEverythingGives) {
  TestEngine engine(ChangingScene());
  platform::DrawListBuilder changes(nullptr),
      everything(nullptr, platform::DrawListBuilder::Reading::Everything);
  platform::DrawList cached, fresh;
  const auto object = [&](const char* path) -> platform::SceneObject& {
    return engine.Object(path);
  };
  const auto at = [&](const char* path, platform::Vector3 p) {
    object(path).GetTransform().SetPosition(p);
  };
  const auto renderer = [&](const char* path) {
    return object(path).GetComponent<platform::MeshRenderer>();
  };
  const struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"one moves behind two others",
       [&] {
         at("A", {0, 0, 3.5f});
       }},
      {"one moves to tie with another",
       [&] {
         at("B", {1, 0, 4});
       }},
      {"a parent moves and its children with it",
       [&] {
         at("Arm", {2, 0, -1});
       }},
      {"a child turns and grows",
       [&] {
         object("Arm/Hand").GetTransform().SetLocalEulerAngles({0, 90, 0});
         object("Arm/Hand").GetTransform().SetLocalScale({2, 2, 2});
       }},
      {"the row turns round",
       [&] {
         at("A", {0, 0, 9});
         at("B", {0, 0, 8});
         at("C", {0, 0, 7});
         at("D", {0, 0, 6});
         at("Arm", {0, 0, 5});
       }},
      {"a position is lost",
       [&] {
         at("C", {0, 0, std::nanf("")});
       }},
      {"and found again",
       [&] {
         at("C", {3, 0, 0});
       }},
      {"an object is hidden", [&] { object("B").SetActive(false); }},
      {"it moves while hidden",
       [&] {
         at("B", {0, 0, 0.5f});
       }},
      {"and is shown", [&] { object("B").SetActive(true); }},
      {"a renderer is switched off", [&] { renderer("A")->SetEnabled(false); }},
      {"and on", [&] { renderer("A")->SetEnabled(true); }},
      {"a shared material turns see-through",
       [&] {
         renderer("A")->SharedMaterials()[0].Get()->SetColor({1, 0, 0, 0.5f});
       }},
      {"a renderer takes its own material", [&] { renderer("B")->Materials(); }},
      {"which turns solid again",
       [&] {
         renderer("B")->Materials()[0]->SetColor({0, 1, 0, 1});
       }},
      {"the camera moves round to the far end",
       [&] {
         at("Eye", {0, 1, 30});
         object("Eye").GetTransform().SetLocalEulerAngles({0, 180, 0});
       }},
      {"an object moves under another", [&] { object("D").SetParent(&object("A")); }},
      {"the new parent moves",
       [&] {
         at("A", {-1, 0, 2});
       }},
      {"an object is made in code",
       [&] {
         platform::SceneObject& made = engine->CreateObject("Made");
         made.AddComponent<platform::MeshRenderer>();
         made.GetTransform().SetPosition({0, 0, 2});
       }},
      {"an object moves and is destroyed",
       [&] {
         at("C", {0, 0, 1});
         engine->Destroy(object("C"));
       }},
      {"a parent is destroyed with its children", [&] { engine->Destroy(object("Arm")); }},
      {"the made object moves",
       [&] {
         at("Made", {0, 0, 20});
       }},
  };
  for (const Step& step : steps) {
    step.change();
    engine.RunFrames(1);
    changes.Build(engine.Get(), cached);
    everything.Build(engine.Get(), fresh);
    EXPECT_EQ(MeshesText(cached), MeshesText(fresh)) << "after: " << step.what;
  }
}

// The meshes of a build in which nothing changed are the last build's, left as they were; a move
// reads again only what moved.
TEST(DrawListBuilder, ABuildInWhichNothingChangedKeepsTheMeshesAsTheyWere) {
  TestEngine engine(ChangingScene());
  platform::DrawListBuilder builder(nullptr);
  platform::DrawList list;
  builder.Build(engine.Get(), list);
  ASSERT_FALSE(list.meshes.empty());
  // Marks no build would write, on every draw.
  for (platform::MeshDraw& m : list.meshes) m.color = {0.25f, 0.25f, 0.25f, 1};
  engine.RunFrames(1);
  builder.Build(engine.Get(), list);
  for (const platform::MeshDraw& m : list.meshes)
    EXPECT_EQ(m.color, (platform::Color{0.25f, 0.25f, 0.25f, 1})) << testsupport::MeshDrawText(m);

  // A's cube alone is read again; it keeps its colour, which did not change.
  engine.Object("A").GetTransform().SetPosition({0, 0, 1.5f});
  engine.RunFrames(1);
  builder.Build(engine.Get(), list);
  int moved = 0;
  for (const platform::MeshDraw& m : list.meshes) {
    EXPECT_EQ(m.color, (platform::Color{0.25f, 0.25f, 0.25f, 1})) << testsupport::MeshDrawText(m);
    if (m.mesh == Mesh::Cube && m.position.z == 1.5f) ++moved;
  }
  EXPECT_EQ(moved, 1);

  // Into another list everything is read.
  platform::DrawList other;
  builder.Build(engine.Get(), other);
  EXPECT_EQ(other.meshes.front().color, (platform::Color{1, 0, 0, 1}));
}

TEST_F(DrawListBuilderTest, UiQuadsAndGlyphsLieWhereTheLayoutPutsThemInDrawingOrder) {
  const platform::DrawList& list = Build();
  EXPECT_FLOAT_EQ(list.screenWidth, 540);
  EXPECT_FLOAT_EQ(list.screenHeight, 960);
  struct QuadCase {
    const char* what;
    ScreenRect rect;
    platform::Color color;
    UiFill fill;
  };
  // The panel lays out at (135, 240)-(405, 720) and shows at half that size about its middle:
  // x' = x / 2 + 135, y' = y / 2 + 240. The label's block of one 48-pixel line is centred in
  // (135, 480)-(405, 720), its glyphs from y 576 to the baseline at 612, 24 pixels apart.
  const std::vector<QuadCase> expected = {
      {"panel", {202.5f, 360, 337.5f, 600}, {1, 1, 1, 0.5f}, UiFill::Circle},
      {"bar", {202.5f, 360, 337.5f, 420}, {0.2f, 0.2f, 0.2f, 0.5f}, UiFill::Solid},
      {"bar fill", {202.5f, 360, 236.25f, 420}, {0.3f, 0.8f, 0.3f, 0.5f}, UiFill::Solid},
      {"A", {202.5f, 528, 214.5f, 546}, {1, 1, 1, 0.5f}, UiFill::Glyph},
      {"B, its markup dropped", {214.5f, 528, 226.5f, 546}, {1, 1, 1, 0.5f}, UiFill::Glyph},
      {"icon", {0, 0, 10, 20}, {1, 1, 1, 0.75f}, UiFill::Sprite},
  };
  ASSERT_EQ(list.ui.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const platform::UiQuad& got = list.ui[i];
    const QuadCase& want = expected[i];
    ExpectRect(got.rect, want.rect, want.what);
    ExpectColor(got.color, want.color, want.what);
    EXPECT_EQ(got.fill, want.fill) << want.what;
  }
  const platform::UiQuad& glyph = list.ui[3];
  EXPECT_FLOAT_EQ(glyph.u1, 0.125f);
  EXPECT_FLOAT_EQ(glyph.v1, 0.125f);
  ASSERT_EQ(list.sprites.size(), 1u);
  EXPECT_EQ(list.ui[5].sprite, 0);
  EXPECT_TRUE(list.sprites[0].ends_with("sprites/dot.png")) << list.sprites[0];
}

TEST_F(DrawListBuilderTest, AScaledElementIsDrawnWhereItIsHit) {
  const platform::UiQuad panel = Build().ui.front();
  const platform::UILayout layout = engine_->LayOutUi();
  const ScreenRect& r = panel.rect;
  const float inset = 1;
  for (const auto& [x, y] :
       {std::pair{r.left + inset, r.top + inset}, std::pair{r.right - inset, r.bottom - inset},
        std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2}})
    EXPECT_EQ(layout.HitTest(x, y), &engine_.Object("Panel")) << x << ", " << y;
  for (const auto& [x, y] :
       {std::pair{r.left - inset, r.top + inset}, std::pair{r.right + inset, r.bottom - inset}})
    EXPECT_EQ(layout.HitTest(x, y), nullptr) << x << ", " << y;
}

TEST_F(DrawListBuilderTest, ABuildStartsAfreshAndNamesEachImageFileOnce) {
  Build();
  const platform::DrawList first = list_;
  engine_.Object("Panel").SetActive(false);
  engine_.Object("Eye").SetActive(false);
  const platform::DrawList& list = Build();
  // Without a camera no world is drawn; the background is the one of an empty world.
  EXPECT_FALSE(list.camera);
  EXPECT_TRUE(list.meshes.empty());
  EXPECT_TRUE(list.particles.empty());
  ASSERT_EQ(list.ui.size(), 1u);
  EXPECT_EQ(list.ui[0].fill, UiFill::Sprite);
  EXPECT_EQ(list.sprites, first.sprites);
}

TEST_F(DrawListBuilderTest, WithoutAFontLabelsDrawNoGlyphs) {
  platform::DrawListBuilder plain(nullptr);
  plain.Build(engine_.Get(), list_);
  for (const platform::UiQuad& q : list_.ui) EXPECT_NE(q.fill, UiFill::Glyph);
  EXPECT_EQ(list_.ui.size(), 4u);
}

// The notice of a watched data directory's error: a panel across the top of the screen as tall
// as its lines and one more, a red edge down its left, its text in white inside, on top of what
// the frame drew.
TEST_F(DrawListBuilderTest, ANoticeIsAPanelOfItsLinesAcrossTheTopOverTheFrame) {
  const std::size_t frameQuads = Build().ui.size();
  builder_.AddNotice("Data error\nBoot", list_);
  ASSERT_EQ(list_.ui.size(), frameQuads + 2 + 9 + 4);
  const float bottom = 12 + 2 * 14 + 3 * 20 * 1.3f;
  ExpectRect(list_.ui[frameQuads].rect, {12, 12, 540 - 12, bottom}, "panel");
  ExpectColor(list_.ui[frameQuads].color, {0.08f, 0.06f, 0.07f, 0.93f}, "panel");
  ExpectRect(list_.ui[frameQuads + 1].rect, {12, 12, 18, bottom}, "edge");
  ExpectColor(list_.ui[frameQuads + 1].color, {0.9f, 0.2f, 0.15f, 1}, "edge");
  for (std::size_t i = frameQuads + 2; i < list_.ui.size(); ++i) {
    const platform::UiQuad& glyph = list_.ui[i];
    EXPECT_EQ(glyph.fill, UiFill::Glyph);
    ExpectColor(glyph.color, {1, 1, 1, 1}, "text");
    EXPECT_GE(glyph.rect.left, 12 + 14 + 6) << i;
    EXPECT_LE(glyph.rect.right, 540 - 12 - 14) << i;
    EXPECT_GT(glyph.rect.top, 12) << i;
    EXPECT_LT(glyph.rect.bottom, bottom) << i;
  }
  // Left aligned, one line under the other.
  const platform::UiQuad& firstLine = list_.ui[frameQuads + 2];
  const platform::UiQuad& secondLine = list_.ui[frameQuads + 2 + 9];
  EXPECT_FLOAT_EQ(firstLine.rect.left, secondLine.rect.left);
  EXPECT_LT(firstLine.rect.bottom, secondLine.rect.top + 1);
}

}  // namespace
