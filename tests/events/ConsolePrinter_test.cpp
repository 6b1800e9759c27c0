/*
 * Checks the log line the printer writes for each type of value, reached in three ways: by direct
 * calls, through listeners that pass on a channel's payload, and through responses with a fixed
 * argument from the scene data. The fixture builds one printer and a Wires object holding a
 * listener for each channel. Tests raise a channel or call the printer, then compare the log lines
 * in order.
 */
#include "events/ConsolePrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/BehaviourEvent.h"
#include "events/FloatEvent.h"
#include "events/IntEvent.h"
#include "events/Vector3Event.h"
#include "events/VoidEvent.h"
#include "support/SceneHarness.h"

namespace {

using Lines = std::vector<std::string>;

class ConsolePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets(R"({
      "F": {"type": "FloatEvent"}, "V": {"type": "Vector3Event"}, "I": {"type": "IntEvent"},
      "B": {"type": "BehaviourEvent"}, "Go": {"type": "VoidEvent"},
      "Speed": {"type": "FloatVariable"}})");
    // The json delimiter is needed because call names such as Print(string) put a bracket right
    // before a quote, which would end a plain raw string. A bare Print takes its form from the
    // payload or from the type of the argument; a signature in brackets fixes the form. With
    // Print(object) the text is looked up as a name: Wires is a scene object, Speed an asset.
    world.Scene("Main", R"json({"objects": [
      {"name": "Printer", "components": [{"type": "ConsolePrinter"}]},
      {"name": "Wires", "components": [
        {"type": "FloatListener", "_channel": "F", "_responses": [
          {"object": "Printer", "component": "ConsolePrinter", "call": "Print"}]},
        {"type": "Vector3Listener", "_channel": "V", "_responses": [
          {"object": "Printer", "call": "Print"}]},
        {"type": "IntegerListener", "_channel": "I", "_responses": [
          {"object": "Printer", "call": "Print"}]},
        {"type": "BehaviourListener", "_channel": "B", "_responses": [
          {"object": "Printer", "call": "Print"}]},
        {"type": "VoidListener", "_channel": "Go", "_responses": [
          {"object": "Printer", "call": "Print(string)", "arg": "fixed text"},
          {"object": "Printer", "call": "Print", "arg": 2},
          {"object": "Printer", "call": "Print", "arg": 2.5},
          {"object": "Printer", "call": "Print(float)", "arg": 3},
          {"object": "Printer", "call": "Print", "arg": [1, 2, 3]},
          {"object": "Printer", "call": "Print(object)", "arg": "Wires"},
          {"object": "Printer", "call": "Print(object)", "arg": "Speed"},
          {"object": "Printer", "call": "Print(object)", "arg": null}]}]}
    ]})json");
    world.Start("Main");
    printer = &world.Get<ConsolePrinter>("Main", "Printer");
    // Drops what the start wrote, so that the tests see their own lines alone.
    world.TakeLines();
  }
  Lines Logs() { return world.TakeLinesOf("log"); }

  SceneHarness world;
  ConsolePrinter* printer = nullptr;
};

TEST_F(ConsolePrinterTest, EachFormWritesOneLogLineInTheTraceNumberForms) {
  printer->Print(platform::Vector3{1, 2.5f, -3});
  printer->Print(0.1f);
  printer->Print(1.0f);
  printer->Print(-7);
  printer->Print(std::string("hello world"));
  // The casts choose the object form. A component is written under the name of the object that
  // carries it, hence Printer here, while assets and scene objects give their own names.
  printer->Print(static_cast<platform::Tracked*>(printer));
  printer->Print(static_cast<platform::Tracked*>(&world.Asset<IntEvent>("I")));
  printer->Print(static_cast<platform::Tracked*>(&world.Object("Main", "Wires")));
  printer->Print(static_cast<platform::Tracked*>(nullptr));
  EXPECT_EQ(Logs(), (Lines{"log (1, 2.5, -3)", "log 0.1", "log 1", "log -7", "log hello world",
                           "log Printer", "log I", "log Wires", "log null"}));
}

TEST_F(ConsolePrinterTest, ListenersPickTheFormOfTheirPayload) {
  // 0.0625 is a power of two, so the float holds it exactly and its text needs no rounding.
  world.Asset<FloatEvent>("F").Raise(0.0625f);
  world.Asset<Vector3Event>("V").Raise({0, -1, 0.5f});
  world.Asset<IntEvent>("I").Raise(42);
  world.Asset<BehaviourEvent>("B").Raise(platform::Handle<platform::Component>(printer));
  EXPECT_EQ(Logs(), (Lines{"log 0.0625", "log (0, -1, 0.5)", "log 42", "log Printer"}));
}

TEST_F(ConsolePrinterTest, FixedArgumentsPickTheirFormOrTheSpelledOne) {
  // One raise runs all eight responses in the order they are listed. The 3 spelled as a float
  // prints without a decimal point, just as the whole float 1.0 does.
  world.Asset<Quorvel::Event::VoidEvent>("Go").Raise();
  EXPECT_EQ(Logs(), (Lines{"log fixed text", "log 2", "log 2.5", "log 3", "log (1, 2, 3)",
                           "log Wires", "log Speed", "log null"}));
}

}  // namespace
