// The emulated screen installed in the process's platform for one test, and
// the settings block cleared around it.
#pragma once
#include <gtest/gtest.h>

#include "settings/settings.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/platform.h"

namespace velka::test {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    ASSERT_TRUE(screen.Install(Pc()));
  }
  void TearDown() override {
    screen.Uninstall();
    ClearSettings();
  }
  // Inspection goes straight to the planes, beside the register path.
  int PixelInPlanes(int x, int y) const { return screen.Vga().Memory().PixelAt(x, y); }
  uint8_t PlaneByte(int plane, uint32_t offset) const { return screen.Vga().Memory().PlaneByte(plane, offset); }

  EmulatedScreen screen;
};

}  // namespace velka::test
