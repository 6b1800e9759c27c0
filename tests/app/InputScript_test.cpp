/*
 * Checks the text format of input scripts and how a run uses them up. Parse turns a text into a
 * list of events in frame order, or throws std::invalid_argument naming the file and line, and
 * Load does the same from a path. An InputCursor then walks that list: Deliver takes the frame
 * number and the engine before the engine runs that frame, and returns true in the frame of the
 * script's quit. The list has to outlive the cursor, which the static_asserts enforce at compile
 * time.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "support/TestSupport.h"

using app::InputEvent;
using app::InputScript;
using Kind = platform::PointerEvent::Kind;

namespace {

// Nine lines give seven events: the comment line and the empty one yield none, and the comment
// after the pointer 3 line is cut off. A bare "2 down" gets the screen's centre, 0.5 0.5, and
// pointer 0, while "4 up 0.1 0.2" names a place but still falls back to pointer 0.
TEST(InputScript, ReadsEventsWithTheirDefaultsAndSkipsCommentsAndBlankLines) {
  const InputScript script = InputScript::Parse(
      "# a tap, a second finger, a focus round trip\n"
      "\n"
      "2 down\n"
      "2 down 0.25 0.75 3   # second finger\n"
      "4 up 0.1 0.2\n"
      "4 up 0.9 0.9 3\n"
      "5 focus lost\n"
      "6 focus gained\n"
      "9 quit\n",
      "taps.txt");
  const auto& e = script.Events();
  // A wrong count stops the test here, as the indexing below would otherwise read past the end.
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].frame, 2);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Pointer);
  EXPECT_EQ(e[0].pointer.kind, Kind::Down);
  // 0.5, 0.25 and 0.75 are exact in binary, so these float comparisons need no tolerance.
  EXPECT_EQ(e[0].pointer.x, 0.5f);
  EXPECT_EQ(e[0].pointer.y, 0.5f);
  EXPECT_EQ(e[0].pointer.pointer, 0);
  EXPECT_EQ(e[1].pointer.x, 0.25f);
  EXPECT_EQ(e[1].pointer.y, 0.75f);
  EXPECT_EQ(e[1].pointer.pointer, 3);
  EXPECT_EQ(e[2].pointer.kind, Kind::Up);
  EXPECT_EQ(e[2].pointer.pointer, 0);
  EXPECT_EQ(e[3].pointer.pointer, 3);
  EXPECT_EQ(e[4].kind, InputEvent::Kind::Focus);
  EXPECT_FALSE(e[4].focused);
  EXPECT_TRUE(e[5].focused);
  EXPECT_EQ(e[6].kind, InputEvent::Kind::Quit);
  EXPECT_EQ(e[6].frame, 9);
}

// The up at frame 2 frees pointer 0 for the down at frame 3; without it the second down would be
// refused, as in the first of the bad lines below.
TEST(InputScript, PointerMayGoDownAgainAfterItsUp) {
  EXPECT_EQ(InputScript::Parse("1 down\n2 up\n3 down\n4 up\n", "f").Events().size(), 4u);
}

struct BadLine {
  std::string text;
  const char* message;
};

TEST(InputScript, BadLinesNameTheFileAndLine) {
  // Two-line texts are used where an earlier line is what makes the second one wrong: a repeated
  // down, or frame 3 after frame 4. A number must be plain decimal text up to its last character,
  // so "3abc", "0x1f", "0.5x" and "1x" are refused instead of being read as far as they go. The
  // words nan and inf are refused too, though the standard library's float parsers accept them.
  const BadLine cases[] = {
      {"1 down\n1 down\n", "f.txt:2: pointer 0 is already down"},
      {"1 up 0.5 0.5 2\n", "f.txt:1: pointer 2 is not down"},
      {"0 down\n", "f.txt:1: a line starts with a frame number of 1 or more, got \"0\""},
      {"1.5 down\n", "f.txt:1: a line starts with a frame number of 1 or more, got \"1.5\""},
      {"3\n", "f.txt:1: a frame number needs an event: down, up, focus, dt or quit"},
      {"3 down 0.5\n", "f.txt:1: down takes nothing, or x y, or x y pointer"},
      {"3 down a b\n", "f.txt:1: x and y are screen fractions from 0 to 1, got \"a\" \"b\""},
      {"3abc down\n", "f.txt:1: a line starts with a frame number of 1 or more, got \"3abc\""},
      {"0x1f down\n", "f.txt:1: a line starts with a frame number of 1 or more, got \"0x1f\""},
      {"3 down 0.5x 0.5\n",
       "f.txt:1: x and y are screen fractions from 0 to 1, got \"0.5x\" \"0.5\""},
      {"3 down 0x1 0.5\n",
       "f.txt:1: x and y are screen fractions from 0 to 1, got \"0x1\" \"0.5\""},
      {"3 down nan 0.5\n",
       "f.txt:1: x and y are screen fractions from 0 to 1, got \"nan\" \"0.5\""},
      {"3 down 0.5 inf\n",
       "f.txt:1: x and y are screen fractions from 0 to 1, got \"0.5\" \"inf\""},
      {"3 down 1.5 0.5\n",
       "f.txt:1: x and y are screen fractions from 0 to 1, got \"1.5\" \"0.5\""},
      {"3 down -0.1 0.5\n",
       "f.txt:1: x and y are screen fractions from 0 to 1, got \"-0.1\" \"0.5\""},
      {"3 down 0.5 0.5 40\n", "f.txt:1: pointer must be a whole number from 0 to 31, got \"40\""},
      {"3 down 0.5 0.5 1x\n", "f.txt:1: pointer must be a whole number from 0 to 31, got \"1x\""},
      {"3 focus away\n", "f.txt:1: focus takes lost or gained"},
      {"3 quit now\n", "f.txt:1: quit takes nothing"},
      {"3 tap\n", "f.txt:1: unknown event \"tap\" (expected down, up, focus, dt or quit)"},
      {"3 dt\n", "f.txt:1: dt takes the frame's seconds, from 0 to 10"},
      {"3 dt -0.01\n", "f.txt:1: dt takes the frame's seconds, from 0 to 10"},
      {"3 dt nan\n", "f.txt:1: dt takes the frame's seconds, from 0 to 10"},
      {"3 dt 11\n", "f.txt:1: dt takes the frame's seconds, from 0 to 10"},
      {"4 quit\n3 quit\n", "f.txt:2: frames must not go backwards"},
  };
  for (const BadLine& c : cases) {
    try {
      InputScript::Parse(c.text, "f.txt");
      // Reached only when Parse did not throw. The failure is noted without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::invalid_argument& e) {
      // Compares the characters of the whole message, so a new wording in the parser has to be
      // repeated in the table.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(InputScript, MissingFileIsABadInput) {
  EXPECT_THROW(InputScript::Load("/nonexistent/input.txt"), std::invalid_argument);
}

TEST(InputScript, OnlyARegularFileIsRead) {
  // Reading /dev/zero to its end would never finish, and /tmp is a directory. The text after "it
  // is a" is left open, so only the path and the reason's beginning are fixed.
  for (const char* path : {"/dev/zero", "/tmp"}) {
    try {
      InputScript::Load(path);
      ADD_FAILURE() << "accepted " << path;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(path) + ": cannot be read: it is a"),
                std::string::npos)
          << e.what();
    }
  }
}

// A run reads its script frame by frame, so a temporary one, gone by the first frame, is refused
// when the program is built; a script that has a name is taken as it is.
static_assert(std::is_convertible_v<const std::vector<InputEvent>&, app::ScriptRef>);
static_assert(!std::is_convertible_v<std::vector<InputEvent>&&, app::ScriptRef>);
// is_constructible covers explicit construction as well, which is_convertible would not notice.
static_assert(!std::is_constructible_v<app::InputCursor, std::vector<InputEvent>&&>);

}  // namespace

namespace {

TEST(InputCursor, DeliversEachFramesEventsInThatFrameAndReportsTheQuit) {
  testsupport::DataDir data;
  data.Game(R"({"boot": "Boot"})");
  data.Scene("Boot", R"([{"name": "Screen", "components": [
      {"type": "UIRect"}, {"type": "TestPointerProbe", "label": "S", "logFrames": false}]}])");
  testsupport::TestEngine engine(data);
  const InputScript script =
      InputScript::Parse("2 down 0.5 0.5\n3 up 0.5 0.5\n3 focus lost\n5 quit\n", "cursor.txt");
  app::InputCursor cursor(script.Events());
  EXPECT_TRUE(cursor.HasQuit());
  std::vector<long> quits;
  for (long frame = 1; frame <= 5; ++frame) {
    // Deliver has to come before RunFrame of the same number: that is how the down of frame 2 is
    // logged under 2. Swapped, the events would arrive after their frame had already run.
    if (cursor.Deliver(frame, engine.Get())) quits.push_back(frame);
    engine->RunFrame(1.0f / 60.0f);
  }
  // Deliver only reports the quit, in frame 5 alone. Ending the run is left to the caller, and
  // this loop still runs that frame.
  EXPECT_EQ(quits, std::vector<long>{5});
  EXPECT_EQ(engine.Logs(), (std::vector<std::string>{"0 S create", "0 S enable", "1 S first",
                                                     "2 S down 0", "3 S up 0", "3 S focus lost"}));
}

TEST(InputCursor, AScriptWithoutQuitNeverEndsTheRun) {
  const InputScript script = InputScript::Parse("1 down\n2 up\n", "taps.txt");
  app::InputCursor cursor(script.Events());
  EXPECT_FALSE(cursor.HasQuit());
  // A cursor made without a script is valid and counts as one without a quit.
  EXPECT_FALSE(app::InputCursor().HasQuit());
}

// A run reads its script frame by frame, so a temporary one, gone by the first frame, is refused
// when the program is built; a script that has a name is taken as it is.
static_assert(std::is_convertible_v<const std::vector<InputEvent>&, app::ScriptRef>);
static_assert(!std::is_convertible_v<std::vector<InputEvent>&&, app::ScriptRef>);
static_assert(!std::is_constructible_v<app::InputCursor, std::vector<InputEvent>&&>);

}  // namespace
