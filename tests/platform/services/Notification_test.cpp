/*
 * Pins down the order in which handlers run, what happens when a handler changes the list while it
 * is being raised, and that stray removals are harmless.
 */
#include "platform/services/Notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::services::Notification;

namespace {

TEST(Notification, CallsHandlersInTheOrderTheyWereAdded) {
  Notification<int> n;
  std::vector<std::string> calls;
  n.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  n.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  n.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Notification, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Notification<> n;
  std::vector<std::string> calls;
  // Declared before Add so that the handler can capture it by reference; Add returns the token
  // only after the lambda exists.
  Notification<>::Token once = 0;
  once = n.Add([&] {
    calls.push_back("once");
    n.Remove(once);
    n.Add([&] { calls.push_back("late"); });
  });
  n.Add([&] { calls.push_back("stays"); });
  n.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "stays"}));
  calls.clear();
  n.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"stays", "late"}));
}

TEST(Notification, RemovingAHandlerTwiceOrOneNeverAddedChangesNothing) {
  Notification<> n;
  int calls = 0;
  const auto token = n.Add([&] { ++calls; });
  // No handler holds this token, so the first handler must still run in the raise that follows.
  n.Remove(token + 1);
  n.Raise();
  n.Remove(token);
  n.Remove(token);
  n.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(n.HasHandlers());
}

}  // namespace
