// The rate a render analyses at: the file's own, at any rate a sound file
// may have, with the derived values that follow from it; only SF or a rate
// command in the setup files or on the command line chooses another.
#include "render/render_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"
#include "render/render.h"
#include "settings/settings.h"

namespace velka {
namespace {

struct RateCase {
  int file_rate;
  const char* commands;
  float analysed;  // the rate the settings end with
};

class RenderRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(RenderRate, TheDerivedValuesFollowTheRateAnalysed) {
  const RateCase c = GetParam();
  std::string error;
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(HeadlessOptions{}, &error);
  ASSERT_NE(platform, nullptr) << error;
  RenderRequest request;
  request.commands = std::string("FFT 512,OVL 50,") + c.commands;
  ASSERT_TRUE(PrepareRenderSettings(request, c.file_rate, &error)) << error;
  const SettingsBlock& s = Settings;
  EXPECT_EQ(s.SF, c.analysed);
  EXPECT_EQ(s.EffectiveRate, c.analysed);
  // One line is the rate over the transform's length; a column is a step
  // of 256 samples; the band of 224 rows spans 224/512 of the rate.
  EXPECT_FLOAT_EQ(s.Resolution, c.analysed / 512);
  EXPECT_EQ(s.Xstep, 256);
  EXPECT_FLOAT_EQ(s.ColumnTime, 256 / c.analysed * 1000);
  const std::string high = std::to_string(static_cast<long>(224 * static_cast<double>(c.analysed) / 512));
  EXPECT_EQ(s.RangeText.substr(0, 5 + high.size()), " 0 - " + high) << s.RangeText;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RenderRate,
    ::testing::Values(RateCase{1000, "", 1000}, RateCase{8000, "", 8000}, RateCase{48000, "", 48000},
                      RateCase{96000, "", 96000}, RateCase{384000, "", 384000}, RateCase{768000, "", 768000},
                      RateCase{48000, "SF 32000", 32000}, RateCase{384000, "M44", 44100},
                      RateCase{8000, "SF 44100", 44100}),
    [](const auto& info) {
      return std::to_string(info.param.file_rate) + "_" + std::to_string(static_cast<int>(info.param.analysed));
    });

}  // namespace
}  // namespace velka
