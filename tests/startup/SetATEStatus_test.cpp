/*
 * Checks which Facebook moment, the request or the completion, sets the Facebook flag of the ATE
 * step, for each order setting and for the default. One parameterised body writes the setting into
 * the step's JSON, runs the startup and reads the step's two flags before any frame, after frame 1
 * and after frame 3.
 */
#include "startup/SetATEStatus.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StartupHarness.h"

using Quorvel::SdkSeparator::TovikKitSteps::SetATEStatus;
using testsupport::StartupData;
using testsupport::TestEngine;

namespace {

// The two flags are the values expected after frame 1 and after frame 3: true, true for
// "OnFbInitStart" and false, true for "OnFbInitComplete".
struct OrderCase {
  const char* order;  // "" leaves the default
  bool fbAfterRequest;
  bool fbAfterCompletion;
};
// GoogleTest finds this through the argument's type and prints the order in its messages; without
// it, it would print the struct's raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << '"' << c.order << '"';
}

class SetATEStatusOrder : public ::testing::TestWithParam<OrderCase> {
 protected:
  testsupport::StartupReset reset_;
};

// Frames of 0.125 s: the publisher reports in frame 1, Facebook completes in frame 3.
TEST_P(SetATEStatusOrder, TheChosenFacebookMomentSetsItsFlag) {
  const OrderCase& c = GetParam();
  // An empty order leaves the key out altogether, so the step keeps its own default.
  const std::string order =
      *c.order ? std::string(R"(, "_setAteOrder": ")") + c.order + "\"" : std::string();
  TestEngine engine(StartupData(R"({"Facebook": {"type": "InitializeFacebook"},
    "Ate": {"type": "SetATEStatus")" +
                                    order + "}}",
                                R"(["Facebook", "Ate"])"));
  auto& step = testsupport::StepAsset<SetATEStatus>(engine, "Ate");
  testsupport::RunStartup(engine);
  EXPECT_FALSE(step.IsTovikKitInitialized());
  EXPECT_FALSE(step.IsFbInitialized());

  engine.RunFrames(1, 0.125f);
  EXPECT_TRUE(step.IsTovikKitInitialized());
  EXPECT_EQ(step.IsFbInitialized(), c.fbAfterRequest);

  engine.RunFrames(2, 0.125f);
  EXPECT_EQ(step.IsFbInitialized(), c.fbAfterCompletion);
}

INSTANTIATE_TEST_SUITE_P(Orders, SetATEStatusOrder,
                         ::testing::Values(OrderCase{"OnFbInitStart", true, true},
                                           OrderCase{"OnFbInitComplete", false, true},
                                           OrderCase{"", false, true}),
                         [](const ::testing::TestParamInfo<OrderCase>& param) {
                           // GoogleTest needs a non-empty name for each case, and the third has an
                           // empty order. The index is tied to the position in the list above, so
                           // moving that case means changing it here.
                           return param.index == 2 ? std::string("Default")
                                                   : std::string(param.param.order);
                         });

}  // namespace
