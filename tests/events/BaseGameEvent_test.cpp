#include "events/BaseGameEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "events/BehaviourEvent.h"
#include "events/BoolEvent.h"
#include "events/ConsolePrinter.h"
#include "events/FloatEvent.h"
#include "events/IntEvent.h"
#include "events/Vector3Event.h"
#include "events/VoidEvent.h"
#include "support/SceneHarness.h"

using Quorvel::Event::IGameEventListener;

namespace {

// A listener that writes its name into the shared call log, then runs its response, if any.
class Probe : public IGameEventListener<int> {
 public:
  Probe(std::string name, std::string& calls) : name_(std::move(name)), calls_(calls) {}
  void OnEventRaised(int item) override {
    calls_ += name_;
    if (item != 0) calls_ += std::to_string(item);
    if (response) response();
  }
  std::function<void()> response;

 private:
  std::string name_;
  std::string& calls_;
};

// A channel with listeners A, B, C and D; registered in that order, a raise calls D, C, B, A.
struct Board {
  void RegisterAll() {
    for (Probe* p : {&a, &b, &c, &d}) channel.RegisterListener(p);
  }
  std::string Raise(int item = 0) {
    calls.clear();
    channel.Raise(item);
    return calls;
  }

  IntEvent channel;
  std::string calls;
  Probe a{"A", calls}, b{"B", calls}, c{"C", calls}, d{"D", calls};
};

class ChannelTest : public ::testing::Test, protected Board {};

TEST_F(ChannelTest, RaiseCallsTheLastRegisteredFirst) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  channel.RegisterListener(&c);
  EXPECT_EQ(Raise(), "CBA");
}

TEST_F(ChannelTest, RaiseHandsEveryListenerThePayload) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  EXPECT_EQ(Raise(7), "B7A7");
}

TEST_F(ChannelTest, RegisteringTwiceKeepsOneEntryCalledOnce) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  channel.RegisterListener(&a);
  EXPECT_EQ(channel.ListenerCount(), 2u);
  EXPECT_EQ(Raise(), "BA") << "the second registration neither moves nor repeats A";
}

TEST_F(ChannelTest, UnregisteringAnAbsentListenerChangesNothing) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  channel.UnregisterListener(&c);
  EXPECT_EQ(channel.ListenerCount(), 2u);
  EXPECT_EQ(Raise(), "BA");
}

TEST_F(ChannelTest, RaiseWithoutListenersDoesNothing) {
  Quorvel::Event::VoidEvent empty;
  EXPECT_NO_THROW(empty.Raise());
  EXPECT_EQ(empty.ListenerCount(), 0u);
}

TEST_F(ChannelTest, ResponseUnregisteringItsOwnListenerStillReachesTheEarlierOnes) {
  RegisterAll();
  c.response = [&] { channel.UnregisterListener(&c); };
  EXPECT_EQ(Raise(), "DCBA");
  EXPECT_EQ(Raise(), "DBA");
  EXPECT_EQ(channel.ListenerCount(), 3u);
}

TEST_F(ChannelTest, ListenerRegisteredDuringARaiseIsCalledFromTheNextOne) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  b.response = [&] {
    b.response = nullptr;
    channel.RegisterListener(&c);
  };
  EXPECT_EQ(Raise(), "BA");
  EXPECT_EQ(Raise(), "CBA");
}

TEST_F(ChannelTest, ResponseRaisingTheSameChannelRunsTheInnerRaiseToTheEndFirst) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  channel.RegisterListener(&c);
  b.response = [&] {
    b.response = nullptr;  // once, or it would never end
    channel.Raise(2);
  };
  channel.Raise(0);
  EXPECT_EQ(calls,
            "CB"
            "C2B2A2"
            "A");
}

// A listener registered in a raise waits for the next raise, but a raise nested in the same one
// already calls it; removed there again, it is gone for good.
TEST_F(ChannelTest, ListenerRegisteredDuringARaiseIsCalledByARaiseNestedInIt) {
  channel.RegisterListener(&a);
  channel.RegisterListener(&b);
  b.response = [&] {
    b.response = nullptr;
    channel.RegisterListener(&c);
    channel.RegisterListener(&d);
    channel.RegisterListener(&c);  // once is enough
    channel.Raise(2);
  };
  c.response = [&] { channel.UnregisterListener(&d); };
  EXPECT_EQ(Raise(),
            "B"
            "D2C2B2A2"
            "A");
  c.response = nullptr;
  EXPECT_EQ(Raise(), "CBA");
  EXPECT_EQ(channel.ListenerCount(), 3u);
}

// A listener whose response raises its own channel again, once or twice a raise: the nesting
// stops 64 raises deep with one error line naming the channel, and the channel works afresh
// from the next raise on.
struct RunawayCase {
  const char* what;
  const char* responses;
};

TEST(ChannelRunaway, ARaiseNestedInItselfPastTheLimitIsDroppedWithOneErrorLine) {
  for (const RunawayCase& c : {RunawayCase{"once", R"([{"asset": "Ping", "call": "Raise"}])"},
                               RunawayCase{"twice", R"([{"asset": "Ping", "call": "Raise"},
                                 {"asset": "Ping", "call": "Raise"}])"}}) {
    SCOPED_TRACE(c.what);
    SceneHarness world;
    world.Assets(R"({"Ping": {"type": "VoidEvent"}})");
    world.Scene("Main", std::string(R"({"objects": [{"name": "Echo", "components": [
      {"type": "VoidListener", "_channel": "Ping", "_responses": )") +
                            c.responses + "}]}]}");
    world.Start("Main");
    world.TakeLines();
    auto& ping = world.Asset<Quorvel::Event::VoidEvent>("Ping");
    ping.Raise();
    const auto lines = world.TakeLines();
    std::size_t raises = 0;
    std::vector<std::string> errors;
    for (const auto& line : lines) {
      if (line == "0 raise Ping") ++raises;
      if (line.rfind("0 error ", 0) == 0) errors.push_back(line);
    }
    // Twice a raise, the second raise of each level after the limit is dropped too: the
    // nested raises never multiply.
    EXPECT_EQ(raises, 64u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("VoidEvent: \"Ping\""), std::string::npos) << errors[0];
    EXPECT_EQ(lines.back(), errors[0]) << "the error comes when the limit is met";

    ping.Raise();
    EXPECT_EQ(world.TakeLinesOf("raise").size(), 64u) << "the next raise runs afresh";
  }
}

TEST(ChannelRunaway, RaisesNestedThroughAnotherChannelAreBoundedToo) {
  SceneHarness world;
  world.Assets(R"({"Ping": {"type": "VoidEvent"}, "Pong": {"type": "VoidEvent"}})");
  world.Scene("Main", R"({"objects": [{"name": "Echo", "components": [
    {"type": "VoidListener", "_channel": "Ping", "_responses": [{"asset": "Pong", "call": "Raise"}]},
    {"type": "VoidListener", "_channel": "Pong", "_responses": [{"asset": "Ping", "call": "Raise"}]}
  ]}]})");
  world.Start("Main");
  world.TakeLines();
  world.Asset<Quorvel::Event::VoidEvent>("Ping").Raise();
  const auto errors = world.TakeLinesOf("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Ping\""), std::string::npos) << errors[0];
}

// A response that unregisters listeners other than its own: no entry still to be called is lost
// or repeated, and the list is whole again after the raise.
struct RemovalCase {
  const char* what;
  std::function<void(Board&)> arrange;  // sets C's response
  const char* during;                   // calls of the raise that does it
  const char* after;                    // calls of the next raise
  std::size_t count;                    // listeners left
};

TEST(Channel, ResponseUnregisteringOtherListenersLosesNoOtherEntry) {
  const RemovalCase cases[] = {
      {"one still to be called",
       [](Board& t) { t.c.response = [&t] { t.channel.UnregisterListener(&t.b); }; }, "DCA", "DCA",
       3},
      {"one already called",
       [](Board& t) { t.c.response = [&t] { t.channel.UnregisterListener(&t.d); }; }, "DCBA", "CBA",
       3},
      {"the first registered, called last",
       [](Board& t) { t.c.response = [&t] { t.channel.UnregisterListener(&t.a); }; }, "DCB", "DCB",
       3},
      {"every other one",
       [](Board& t) {
         t.c.response = [&t] {
           for (Probe* p : {&t.a, &t.b, &t.d}) t.channel.UnregisterListener(p);
         };
       },
       "DC", "C", 1},
      {"itself and the next one",
       [](Board& t) {
         t.c.response = [&t] {
           t.channel.UnregisterListener(&t.c);
           t.channel.UnregisterListener(&t.b);
         };
       },
       "DCA", "DA", 2},
      {"one removed and registered again: it goes to the end",
       [](Board& t) {
         t.c.response = [&t] {
           t.c.response = nullptr;
           t.channel.UnregisterListener(&t.b);
           t.channel.RegisterListener(&t.b);
         };
       },
       "DCA", "BDCA", 4},
      {"inside a nested raise",
       [](Board& t) {
         t.c.response = [&t] {
           t.c.response = nullptr;
           t.b.response = [&t] {
             t.b.response = nullptr;
             t.channel.UnregisterListener(&t.a);
           };
           t.channel.Raise(0);
         };
       },
       "DC"
       "DCB"
       "B",
       "DCB", 3},
  };
  for (const RemovalCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    Board t;
    t.RegisterAll();
    rc.arrange(t);
    EXPECT_EQ(t.Raise(), rc.during);
    t.c.response = nullptr;
    EXPECT_EQ(t.Raise(), rc.after);
    EXPECT_EQ(t.channel.ListenerCount(), rc.count);
  }
}

// With the trace on, each raise writes its line before any listener runs, its payload in the
// trace's forms and no trailing space when there is none.
TEST(ChannelTrace, EachRaiseIsTracedAtItsStartWithItsPayload) {
  SceneHarness world;
  world.Assets(R"({"Go": {"type": "VoidEvent"}, "Flag": {"type": "BoolEvent"},
                   "Count": {"type": "IntEvent"}, "Ratio": {"type": "FloatEvent"},
                   "Where": {"type": "Vector3Event"}, "Who": {"type": "BehaviourEvent"}})");
  world.Scene("Main", R"({"objects": [{"name": "Relay", "components": [
    {"type": "VoidListener", "_channel": "Go", "_responses": [
      {"asset": "Count", "call": "Raise", "arg": -3}]},
    {"type": "ConsolePrinter"}]}]})");
  world.Start("Main");
  world.TakeLines();
  world.Asset<Quorvel::Event::VoidEvent>("Go").Raise();
  world.Asset<BoolEvent>("Flag").Raise(false);
  world.Asset<FloatEvent>("Ratio").Raise(0.1f);
  world.Asset<Vector3Event>("Where").Raise({1, -2, 0.5f});
  world.Asset<BehaviourEvent>("Who").Raise(
      platform::Handle<platform::Component>(&world.Get<ConsolePrinter>("Main", "Relay")));
  world.Asset<BehaviourEvent>("Who").Raise(nullptr);
  EXPECT_EQ(world.TakeLines(),
            (std::vector<std::string>{"0 raise Go", "0 raise Count -3", "0 raise Flag false",
                                      "0 raise Ratio 0.1", "0 raise Where (1, -2, 0.5)",
                                      "0 raise Who Relay", "0 raise Who null"}));
}

}  // namespace
