#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "platform/base/RunContext.h"

#include "support/TestSupport.h"

namespace {

// Every test starts from a fresh run context (its defaults: seed 1, no sinks, no resources), so no
// test sees what an earlier one left; suite set-ups run in one of the whole program's.
class FreshRunContext : public testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const testing::UnitTest&) override { program_.emplace(whole_); }
  void OnTestStart(const testing::TestInfo&) override {
    context_.emplace();
    scope_.emplace(*context_);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    scope_.reset();
    context_.reset();
  }
  void OnTestProgramEnd(const testing::UnitTest&) override { program_.reset(); }

 private:
  platform::RunContext whole_;
  std::optional<platform::RunContext::Scope> program_;
  std::optional<platform::RunContext> context_;
  std::optional<platform::RunContext::Scope> scope_;
};

}  // namespace

int main(int argc, char** argv) {
  app::SetUpProcess();
  // The binaries the tests start keep their records of sound data checks in a folder of their
  // own, never in the user's cache (runs in this process keep none).
  const testsupport::TempDir checkCache;
  ::setenv("XDG_CACHE_HOME", checkCache.String().c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshRunContext);
  return RUN_ALL_TESTS();
}
