/*
 * Hands draw lists to a display without a screen and checks what it keeps.
 */
#include "platform/device/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HeadlessDisplay, KeepsTheLastListItWasHandedAndHasNoPixels) {
  platform::HeadlessDisplay display;
  platform::DrawList list;
  list.ui.push_back({});
  display.Draw(list);
  // Emptying the caller's list must leave the display's copy with its one entry.
  list.ui.clear();
  EXPECT_EQ(display.Drawn().ui.size(), 1u);
  display.Draw(list);
  EXPECT_TRUE(display.Drawn().ui.empty());
  EXPECT_EQ(display.Draws(), 2);
  EXPECT_THROW(display.SaveScreenshot("shot.png"), std::runtime_error);
}

}  // namespace
