#include "app/RunLoop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DisplayRunner.h"
#include "support/TestSupport.h"

namespace {

using app::InputEvent;

// The loop keeps reading the script after Begin, so it cannot be begun on a temporary one: that
// does not build. A script that has a name is taken as it is.
template <class Runner, class Script>
constexpr bool kBegins = requires(Runner& runner, platform::Engine& engine, long& frame,
                                  std::ostream& err, Script&& script) {
  runner.Begin(engine, static_cast<Script&&>(script), nullptr, frame, err);
};
static_assert(kBegins<app::DisplayRunner, const std::vector<InputEvent>&>);
static_assert(!kBegins<app::DisplayRunner, std::vector<InputEvent>>);

testsupport::DataDir Screen(const std::string& label) {
  testsupport::DataDir data;
  data.Game(R"({"boot": "Boot"})");
  data.Scene("Boot", R"([{"name": "Screen", "components": [
      {"type": "UIRect"}, {"type": "TestPointerProbe", "label": ")" +
                         label + R"(", "logFrames": false}]}])");
  return data;
}

TEST(RunLoop, CountsTheRunnersFramesAndAfterARestartPlaysTheScriptOnToTheNewGame) {
  testsupport::TestEngine first(Screen("A"));
  const app::InputScript script = app::InputScript::Parse("1 down\n2 up\n3 down\n", "taps.txt");
  long frame = 0;
  std::ostringstream err;
  app::RunLoop loop(first.Get(), script.Events(), nullptr, nullptr, frame, err);
  const float dt = 1.0f / 60.0f;
  EXPECT_EQ(loop.NextFrame(), 1);
  first->RunFrame(dt);
  EXPECT_EQ(loop.NextFrame(), 2);
  first->RunFrame(dt);
  EXPECT_EQ(first.Logs(), (std::vector<std::string>{"0 A create", "0 A enable", "1 A first",
                                                    "1 A down 0", "2 A up 0"}));
  // Made once the first has run, as each test engine keeps the log lines made after it.
  testsupport::TestEngine second(Screen("B"));
  loop.Restart(second.Get(), nullptr);
  EXPECT_EQ(loop.NextFrame(), 3);
  second->RunFrame(dt);
  EXPECT_EQ(frame, 3);
  EXPECT_EQ(second.Logs(),
            (std::vector<std::string>{"0 B create", "0 B enable", "1 B first", "1 B down 0"}));
}

}  // namespace
