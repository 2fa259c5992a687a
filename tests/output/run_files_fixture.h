// A screen, a C: drive in a temporary folder and the defaults, for tests of
// a run's per-frame outputs; afterwards the files are closed and the hook
// chain and the layout are left empty for the next test.
#pragma once
#include "analysis/run_hooks.h"
#include "control/defaults.h"
#include "display/layout.h"
#include "display/screen_fixture.h"
#include "output/run_files.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"

namespace velka::test {

class RunOutputsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', dir.path());
    Pc().text.Clear();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
  }
  void TearDown() override {
    CloseRunFiles();
    SetRunHook(HookSlot::kTracking, nullptr);
    SetRunHook(HookSlot::kEnvelope, nullptr);
    SetRunHook(HookSlot::kTrigger, nullptr);
    Layout = LayoutGeometry{};
    Pc().text.Clear();
    Pc().dos.Reset();
    ScreenTest::TearDown();
  }
  TempFolder dir;
};

}  // namespace velka::test
